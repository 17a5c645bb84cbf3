// The player on the joystick: distance per second for each deflection (|j|² × speed), values a
// driver or a bad asset may write, the turning rate, the weapon's carried pose, the animator's
// "Velocity", and the navigation agent following.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "PlayerFixture.h"
#include "support/LogCapture.h"

namespace player_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct JoystickCase {
  const char* name;
  Vec2 deflection;
  Vec3 metresPerSecond;  // with the default speed of 8 m/s
  bool logged;           // a fault of the value's source
};
void PrintTo(const JoystickCase& c, std::ostream* os) {
  *os << c.name;
}

class JoystickDeflections : public PlayerTest, public ::testing::WithParamInterface<JoystickCase> {};

TEST_P(JoystickDeflections, MoveThePlayerBySpeedTimesTheDeflectionSquared) {
  const JoystickCase& c = GetParam();
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  Load();
  SetJoystick(c.deflection);
  Seconds(1);
  const Vec3 p = playerNode().transform().position();
  EXPECT_TRUE(engine::NearlyEqual(p, c.metresPerSecond, 1e-3f)) << p.ToString();
  EXPECT_EQ(log.lines.size(), c.logged ? 1u : 0u) << log.All();
  if (c.logged) {
    EXPECT_NE(log.All().find("PlayerTestJoystick"), std::string::npos) << "names the asset";
    EXPECT_NE(log.All().find("'Player'"), std::string::npos) << "names the player";
  }
}

// Half deflection: 8 × 0.5 × 0.5 = 2 m/s. Longer than 1: cut to the unit length first, so
// (3, 4) walks as (0.6, 0.8) would. Non-finite: no deflection at all.
INSTANTIATE_TEST_SUITE_P(
    Values, JoystickDeflections,
    ::testing::Values(JoystickCase{"Centred", {0, 0}, {0, 0, 0}, false},
                      JoystickCase{"FullRight", {1, 0}, {8, 0, 0}, false},
                      JoystickCase{"HalfRight", {0.5f, 0}, {2, 0, 0}, false},
                      JoystickCase{"FullDiagonalBack", {0.6f, -0.8f}, {4.8f, 0, -6.4f}, false},
                      JoystickCase{"QuarterForward", {0, 0.25f}, {0, 0, 0.5f}, false},
                      JoystickCase{"LongerThanOne", {3, 4}, {4.8f, 0, 6.4f}, true},
                      JoystickCase{"HugeButFinite", {3e30f, 4e30f}, {4.8f, 0, 6.4f}, true},
                      JoystickCase{"NotANumber", {kNaN, 0.5f}, {0, 0, 0}, true},
                      JoystickCase{"Infinite", {kInf, 0}, {0, 0, 0}, true},
                      JoystickCase{"RoundedPastOne", {1.00001f, 0}, {8, 0, 0}, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PlayerTest, ABadJoystickValueIsToldOncePerPlayerAndReadsAsNoDeflection) {
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  Load();
  SetJoystick({1, 0});
  t.Frames(3);
  EXPECT_FLOAT_EQ(animator->GetFloat("Velocity"), 1.0f);
  SetJoystick({kNaN, kNaN});
  t.Frames(30);
  SetJoystick({5, 0});
  t.Frames(30);
  EXPECT_EQ(log.lines.size(), 1u) << log.All();
  SetJoystick({kNaN, 0});
  t.Step();
  EXPECT_FLOAT_EQ(animator->GetFloat("Velocity"), 0.0f) << "the animator never hears a NaN";
  EXPECT_TRUE(std::isfinite(playerNode().transform().position().x));

  Load();  // a new player tells its own
  SetJoystick({kNaN, 0.5f});
  t.Frames(2);
  SetJoystick({0, 0.5f});
  t.Frames(2);
  SetJoystick({kNaN, 0.5f});
  t.Frames(2);
  EXPECT_EQ(log.lines.size(), 2u) << log.All();
}

TEST_F(PlayerTest, ThePlayerTurnsTowardsItsWayAtAThousandDegreesPerSecond) {
  Load();
  SetJoystick({1, 0});  // a quarter turn from +z to +x
  // 1000 °/s × 1/60 s = 16.7° a frame: 50° after three frames, 90° (not 100°) after six.
  t.Frames(3);
  EXPECT_NEAR(Yaw(playerNode()), 50.0f, 0.05f);
  t.Frames(3);
  EXPECT_NEAR(Yaw(playerNode()), 90.0f, 0.05f);
  t.Frames(10);
  EXPECT_NEAR(Yaw(playerNode()), 90.0f, 0.05f) << "never overshoots";

  SetJoystick({0, -0.1f});  // the rate does not depend on the deflection: 90° more in six frames
  t.Frames(3);
  EXPECT_NEAR(Yaw(playerNode()), 140.0f, 0.05f);
  t.Frames(3);
  EXPECT_NEAR(std::abs(Yaw(playerNode())), 180.0f, 0.05f);
}

TEST_F(PlayerTest, RunningCarriesTheHammerInTheRunningPoseAndStandingInTheIdlePose) {
  Load();
  t.Frames(2);
  EXPECT_FALSE(player->isRunning);
  EXPECT_LT(engine::Angle(weapon->currentAimedEulerRotation, engine::Quat::Euler(weapon->idleEulerRotation)),
            0.01f);
  SetJoystick({0, 0.3f});
  t.Step();
  EXPECT_TRUE(player->isRunning);
  EXPECT_LT(
      engine::Angle(weapon->currentAimedEulerRotation, engine::Quat::Euler(weapon->runningEulerRotation)),
      0.01f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Velocity"), 0.3f);
  SetJoystick({0, 0});
  t.Step();
  EXPECT_FALSE(player->isRunning);
  EXPECT_LT(engine::Angle(weapon->currentAimedEulerRotation, engine::Quat::Euler(weapon->idleEulerRotation)),
            0.01f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Velocity"), 0.0f);
}

TEST_F(PlayerTest, AFrozenPlayerDoesNotMoveAndTheAnimatorKeepsItsLastVelocity) {
  Load();
  SetJoystick({0.5f, 0});
  t.Frames(6);
  const Vec3 where = playerNode().transform().position();
  const float yaw = Yaw(playerNode());
  player->canMove = false;
  SetJoystick({0, -1});
  Seconds(1);
  EXPECT_EQ(playerNode().transform().position(), where);
  EXPECT_EQ(Yaw(playerNode()), yaw);
  EXPECT_FLOAT_EQ(animator->GetFloat("Velocity"), 0.5f);

  player->OnIdlePhaseStarting();
  Seconds(1);
  EXPECT_NEAR(playerNode().transform().position().z, where.z - 8.0f, 1e-3f);
}

TEST_F(PlayerTest, TheNavigationAgentFollowsThePlayer) {
  Load();
  SetJoystick({0, 1});
  Seconds(0.5);
  EXPECT_TRUE(engine::NearlyEqual(agent->nextPosition(), playerNode().transform().position(), 1e-4f))
      << agent->nextPosition().ToString();
  EXPECT_NEAR(playerNode().transform().position().z, 4.0f, 1e-3f) << "the agent does not hold it back";
}

}  // namespace
}  // namespace player_test
