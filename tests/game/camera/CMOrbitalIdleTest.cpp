// The idle orbit: the heading put at its end, the steady turn, and rigs it cannot drive.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/vcam/OrbitalTransposer.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/GameFixture.h"
#include "game/camera/CMOrbitalIdle.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

namespace {

// Each test builds a one-rig scene, steps frames and compares the orbit axis with what
// CMOrbitalIdle should have written to it. LoadOrbit makes the working rig and leaves its body in
// `orbital`, so it has to run before a test reads that pointer. The parameterised suite below
// skips LoadOrbit: it builds its rigs with functions held in BadRig and judges them by the
// captured log.
class CMOrbitalIdleTest : public GameFixture {
 protected:
  // An orbit of the default axis (-180..180°, wrapping, 300°/s at input 1) round a target.
  CMOrbitalIdle& LoadOrbit(bool startWhenCreated) {
    CMOrbitalIdle* idle = nullptr;
    t.LoadScene([&](engine::World& w) {
      engine::Node& target = w.CreateNode("Target");
      engine::Node& rig = w.CreateNode("Orbit Camera");
      rig.AddComponent<engine::VirtualCamera>().follow = &target;
      orbital = &rig.AddComponent<engine::OrbitalTransposer>();
      idle = &rig.AddComponent<CMOrbitalIdle>();
      // The flag is set inside the load callback because the first test expects the heading at 180
      // as soon as LoadScene returns, before a frame is stepped.
      idle->_startWhenCreated = startWhenCreated;
    });
    return *idle;
  }
  // Not owned: it points into the loaded scene, and stays null in tests that don't call LoadOrbit.
  engine::OrbitalTransposer* orbital = nullptr;
};

TEST_F(CMOrbitalIdleTest, StartingWhenCreatedPutsTheHeadingAtItsEndAndTheOrbitTurnsSteadily) {
  CMOrbitalIdle& idle = LoadOrbit(true);
  EXPECT_FLOAT_EQ(orbital->horizontalAxis.value, 180) << "when created";
  t.Frames(60);
  EXPECT_FLOAT_EQ(orbital->horizontalAxis.inputAxisValue, CMOrbitalIdle::kIdleAxisInput);
  // 0.05 × 300°/s × 1 s = 15° on from 180, wrapped round to -165.
  EXPECT_NEAR(orbital->horizontalAxis.value, -165, 0.05f);
  EXPECT_EQ(idle.orbital(), orbital);
}

TEST_F(CMOrbitalIdleTest, WithoutStartWhenCreatedTheHeadingWaitsForStartOrbit) {
  CMOrbitalIdle& idle = LoadOrbit(false);
  EXPECT_FLOAT_EQ(orbital->horizontalAxis.value, 0);
  t.Step();
  orbital->horizontalAxis.inputAxisValue = 1;  // someone else's input is overwritten each frame
  idle.StartOrbit();
  // Checked before the next step, so StartOrbit itself must move the heading; the input is checked
  // one step later.
  EXPECT_FLOAT_EQ(orbital->horizontalAxis.value, 180);
  t.Step();
  EXPECT_FLOAT_EQ(orbital->horizontalAxis.inputAxisValue, CMOrbitalIdle::kIdleAxisInput);
}

struct BadRig {
  const char* name;
  // Runs before CMOrbitalIdle is added, so the rig is already wrong when that component arrives.
  std::function<void(engine::Node&)> build;
  const char* found;  // what the log says it found
};

class OrbitOnABadRig : public CMOrbitalIdleTest, public ::testing::WithParamInterface<BadRig> {};

TEST_P(OrbitOnABadRig, IsAConfigurationErrorLoggedOnceAndDoesNothing) {
  const BadRig& c = GetParam();
  // Capturing starts before the load, so a warning logged while the scene is being created counts
  // too.
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  CMOrbitalIdle* idle = nullptr;
  t.LoadScene([&](engine::World& w) {
    engine::Node& rig = w.CreateNode("Idle Camera");
    c.build(rig);
    idle = &rig.AddComponent<CMOrbitalIdle>();
    idle->_startWhenCreated = true;
  });
  t.Frames(3);
  // Creation, three frames and this explicit call each give the error a chance to repeat, yet one
  // line is allowed.
  idle->StartOrbit();
  EXPECT_EQ(idle->orbital(), nullptr);
  // Fatal, because lines[0] below needs an entry.
  ASSERT_EQ(log.lines.size(), 1u) << log.All();
  EXPECT_NE(log.lines[0].find("CMOrbitalIdle on 'Idle Camera'"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find(std::string("but found ") + c.found), std::string::npos) << log.lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrbitOnABadRig,
    ::testing::Values(BadRig{"a plain transposer body",
                             [](engine::Node& n) {
                               n.AddComponent<engine::VirtualCamera>();
                               n.AddComponent<engine::Transposer>();
                             },
                             "a Transposer body"},
                      BadRig{"a camera without a body",
                             [](engine::Node& n) { n.AddComponent<engine::VirtualCamera>(); },
                             "a VirtualCamera without a body"},
                      BadRig{"no camera at all", [](engine::Node&) {}, "no VirtualCamera"}),
    testing_support::NamedBy<&BadRig::name>());

}  // namespace
