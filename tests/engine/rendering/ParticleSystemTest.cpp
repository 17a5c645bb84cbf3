/*
 * Drives particle systems through a test engine and checks how many particles live, where they are
 * and what they look like. Tests of playback set fields, call Play and advance the engine by
 * frames, where 60 frames are one second of game time at time scale 1. Tests of single particles
 * skip playback and call Emit, then Simulate where time must pass. Systems from the fixture's
 * helper start silent, so a count comes from what the test itself asked for.
 */
#include "engine/rendering/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // A system that starts stopped; the test configures it, then plays.
  ParticleSystem& Make() {
    Node& n = te.world().CreateNode("fx");
    ParticleSystem& ps = n.AddComponent<ParticleSystem>();
    // Cleared before any frame runs, so that only an explicit Play starts the system.
    ps.playWhenCreated = false;
    ps.emissionRate = 0;
    // Far longer than any test here runs, so counts don't drop unless a test shortens it.
    ps.startLifetime = 100;
    return ps;
  }

  testing_support::TestEngine te;
};

TEST_F(ParticleSystemTest, RateEmitsPerSecondOfSimulation) {
  struct Case {
    float rate, simulationSpeed, timeScale;
    int frames, expected;
  };
  const Case cases[] = {
      {10, 1, 1, 60, 10},    // one second
      {10, 1, 1, 30, 5},     // half a second
      {10, 2, 1, 60, 20},    // double simulation speed runs twice the emission
      {10, 1, 0.5f, 60, 5},  // half time scale: half as much game time passed
      {0, 1, 1, 60, 0},
  };
  // Expected count is rate × simulationSpeed × timeScale × frames / 60: the third case gives 10 ×
  // 2 × 1 × 60 / 60 = 20.
  for (const Case& c : cases) {
    Time::SetTimeScale(c.timeScale);
    ParticleSystem& ps = Make();
    ps.emissionRate = c.rate;
    ps.simulationSpeed = c.simulationSpeed;
    ps.Play();
    te.Frames(c.frames);
    EXPECT_EQ(ps.particleCount(), c.expected) << "rate " << c.rate << " speed " << c.simulationSpeed;
    te.world().DestroyImmediate(ps.node());
  }
  // The scale is set through a static call rather than on this engine, so it is put back to normal
  // for whatever runs next.
  Time::SetTimeScale(1);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndAgainWhenLooping) {
  ParticleSystem& ps = Make();
  ps.duration = 1;
  ps.looping = true;
  ps.bursts = {{0, 5}, {0.5f, 3}};
  ps.Play();
  te.Step();
  EXPECT_EQ(ps.particleCount(), 5);  // the time-0 burst fires on the first frame
  // 31 frames are about 0.52 s, just past the second burst: 5 + 3 = 8.
  te.Frames(30);
  EXPECT_EQ(ps.particleCount(), 8);
  te.Frames(30);  // into the second cycle
  // At 61 frames, about 1.02 s, only the time-0 burst of the new cycle has fired: 8 + 5.
  EXPECT_EQ(ps.particleCount(), 13);

  ParticleSystem& once = Make();
  once.duration = 1;
  once.looping = false;
  once.bursts = {{0, 4}};
  once.Play();
  te.Frames(150);
  EXPECT_EQ(once.particleCount(), 4);
  EXPECT_FALSE(once.isEmitting());
  EXPECT_TRUE(once.isPlaying());  // still showing its particles
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetime) {
  ParticleSystem& ps = Make();
  ps.startLifetime = 1;
  ps.duration = 10;
  ps.looping = false;
  ps.bursts = {{0, 6}};
  ps.Play();
  te.Step();
  // With the step above this makes 59 frames, about 0.98 s, just short of the lifetime; two more
  // pass it.
  te.Frames(58);
  EXPECT_EQ(ps.particleCount(), 6);
  te.Frames(2);
  EXPECT_EQ(ps.particleCount(), 0);

  // Doubling the simulation speed halves how long they last in game time.
  ParticleSystem& fast = Make();
  fast.startLifetime = 1;
  fast.simulationSpeed = 2;
  fast.bursts = {{0, 6}};
  fast.looping = false;
  fast.Play();
  // 29 frames at double speed age the particles about 0.97 s, and 31 frames about 1.03 s.
  te.Frames(29);
  EXPECT_EQ(fast.particleCount(), 6);
  te.Frames(2);
  EXPECT_EQ(fast.particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveAndStopAndClearRemovesThem) {
  struct Case {
    ParticleSystemStopBehavior behavior;
    int countAfterStop;
  };
  for (Case c : {Case{ParticleSystemStopBehavior::StopEmitting, 10},
                 Case{ParticleSystemStopBehavior::StopEmittingAndClear, 0}}) {
    ParticleSystem& ps = Make();
    ps.emissionRate = 10;
    ps.startLifetime = 2;
    ps.Play();
    te.Frames(60);
    ASSERT_EQ(ps.particleCount(), 10);
    ps.Stop(c.behavior);
    // An explicit Stop ends playing at once, even with 10 particles alive, unlike a system that
    // runs out its duration.
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_EQ(ps.particleCount(), c.countAfterStop);
    te.Frames(30);
    EXPECT_LE(ps.particleCount(), c.countAfterStop);  // no new ones
    // 150 frames since the stop are 2.5 s, beyond the 2 s lifetime of even the youngest particle.
    te.Frames(120);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
    te.world().DestroyImmediate(ps.node());
  }
}

TEST_F(ParticleSystemTest, PlayAfterStopStartsANewCycleAndKeepsLiveParticles) {
  ParticleSystem& ps = Make();
  ps.bursts = {{0, 3}};
  ps.Play();
  te.Step();
  ps.Stop();
  te.Step();
  ps.Play();
  te.Step();
  // The second Play fires the time-0 burst again, and the first three outlived Stop: 3 + 3.
  EXPECT_EQ(ps.particleCount(), 6);
  ps.Play();  // playing already: no restart, no second burst
  te.Step();
  EXPECT_EQ(ps.particleCount(), 6);
}

TEST_F(ParticleSystemTest, PlaysWhenCreatedInTheScene) {
  // Built without Make, which would turn off the automatic start being tested.
  Node& n = te.world().CreateNode("fx");
  ParticleSystem& ps = n.AddComponent<ParticleSystem>();
  te.Step();
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, GravityAndSpaces) {
  ParticleSystem& ps = Make();
  ps.startSpeed = 0;
  ps.gravityModifier = 1;
  ps.simulationSpace = ParticleSystemSimulationSpace::World;
  ps.node().transform().SetPosition({0, 10, 0});
  ps.Emit(1);
  ps.Simulate(1.0f);
  ASSERT_EQ(ps.particleCount(), 1);
  EXPECT_LT(ps.particles()[0].position.y, 10 - 9.0f);  // fell about g × t² (explicit steps: a bit more)
  // World-space particles stay where they were when the emitter moves away.
  Vec3 before = ps.WorldPosition(ps.particles()[0]);
  ps.node().transform().SetPosition({100, 10, 0});
  EXPECT_TRUE(NearlyEqual(ps.WorldPosition(ps.particles()[0]), before));

  // In the default space a particle follows its node: emitted at rest at the origin, it reads as x
  // = 5 after the move, with no simulation between.
  ParticleSystem& local = Make();
  local.startSpeed = 0;
  local.Emit(1);
  local.node().transform().SetPosition({5, 0, 0});
  EXPECT_TRUE(NearlyEqual(local.WorldPosition(local.particles()[0]), {5, 0, 0}));
}

TEST_F(ParticleSystemTest, StartValuesAndColourOverLifetime) {
  ParticleSystem& ps = Make();
  ps.startSize = 6.2f;
  ps.startSpeed = 3;
  ps.startLifetime = 2;
  ps.startColor = Color::White();
  ps.endColor = Color::Clear();
  ps.colorOverLifetime = true;
  ps.Emit(1);
  const Particle& p = ps.particles()[0];
  EXPECT_FLOAT_EQ(p.size, 6.2f);
  EXPECT_NEAR(p.velocity.Length(), 3.0f, 1e-4f);
  // One of two seconds is half the lifetime, so white fading to clear is halfway in red as well as
  // alpha.
  ps.Simulate(1.0f);
  EXPECT_NEAR(ps.particles()[0].color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(ps.particles()[0].color.r, 0.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
  ParticleSystem& ps = Make();
  ps.maxParticles = 5;
  // A request over the cap is cut to the room left, not refused whole.
  ps.Emit(20);
  EXPECT_EQ(ps.particleCount(), 5);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
  auto run = [](std::uint64_t seed) {
    testing_support::TestEngine engine(seed);
    Node& n = engine.world().CreateNode("fx");
    ParticleSystem& ps = n.AddComponent<ParticleSystem>();
    // Spreads the spawn points, so that a different seed shows up in the positions.
    ps.shapeRadius = 1;
    engine.Frames(30);
    std::vector<Vec3> out;
    for (const Particle& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  auto a = run(3), b = run(3), c = run(4);
  // Two empty lists would compare equal and prove nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, ZeroOrNegativeDurationDoesNotHang) {
  ParticleSystem& ps = Make();
  ps.duration = 0;
  ps.looping = true;
  ps.emissionRate = 100;
  ps.bursts = {{0, 2}};
  ps.Play();
  te.Frames(3);
  // Only the burst counts, and once: a zero-length cycle neither repeats it nor adds the 5
  // particles that a rate of 100 would give in 3 frames.
  EXPECT_EQ(ps.particleCount(), 2);
}

}  // namespace
}  // namespace engine
