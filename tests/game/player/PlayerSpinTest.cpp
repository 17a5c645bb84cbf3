// The player's spin: started by the enemy check (every 0.2 s, a sphere of 10 m against layer 8)
// and stopped by five empty checks in a row, with the animator, the whirlwind and the hammer
// following; the spin rate from the stored spin-speed level.
#include <ostream>
#include <string>

#include "PlayerFixture.h"

namespace player_test {
namespace {

// One check every 0.2 s = 12 frames; a frame more for the rounding of the game clock.
constexpr int kCheckFrames = 12;

TEST_F(PlayerTest, AnEnemyWithinTenMetresStartsTheSpinAtTheNextCheckAndFiveEmptyChecksEndIt) {
  Load();
  t.Frames(40);
  ASSERT_FALSE(player->isSpinning);
  Node& enemy = Enemy({0, 0, 9.4f});  // its surface is 8.9 m away
  const int toStart = FramesUntilSpinning(true, kCheckFrames + 1);
  ASSERT_NE(toStart, -1) << "no spin within 0.2 s";
  EXPECT_TRUE(animator->GetBool("Spinning"));
  EXPECT_TRUE(weapon->isRotating);
  EXPECT_TRUE(trail->emitting);
  ASSERT_NE(player->whirldwindParticle.Get(), nullptr) << "the whirlwind's main system, found by the player";
  EXPECT_EQ(player->whirldwindParticle.Get(), whirlwind->whirlwindParticle.Get());
  EXPECT_TRUE(player->whirldwindParticle->isPlaying());
  t.Step();
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "HoldTwoHands");

  // Gone right after a check: the checks 0.2, 0.4, 0.6 and 0.8 s later find nothing and the spin
  // goes on; the fifth, 1 s later, ends it.
  enemy.transform().SetPosition({0, 0, 40});
  const int toStop = FramesUntilSpinning(false, 6 * kCheckFrames);
  EXPECT_GE(toStop, 5 * kCheckFrames - 2);
  EXPECT_LE(toStop, 5 * kCheckFrames + 1);
  EXPECT_EQ(player->amountTriesBeforeStoppingSpins, 5) << "stopping does not reset the count";
  EXPECT_FALSE(animator->GetBool("Spinning"));
  EXPECT_FALSE(weapon->isRotating);
  EXPECT_FALSE(trail->emitting);
  EXPECT_FALSE(player->whirldwindParticle->isEmitting());
  EXPECT_LT(engine::Angle(weapon->currentAimedEulerRotation, engine::Quat::Euler(weapon->idleEulerRotation)),
            0.01f);
}

TEST_F(PlayerTest, AnEnemyBackWithinTheFiveChecksKeepsTheSpinGoing) {
  Load();
  Node& enemy = Enemy({3, 0, 0});
  ASSERT_NE(FramesUntilSpinning(true, kCheckFrames + 1), -1);
  enemy.transform().SetPosition({40, 0, 0});
  t.Frames(4 * kCheckFrames - 6);  // three or four empty checks
  EXPECT_TRUE(player->isSpinning);
  enemy.transform().SetPosition({0, 0, -5});
  t.Frames(kCheckFrames + 1);
  EXPECT_EQ(player->amountTriesBeforeStoppingSpins, 0) << "a hit resets the count";
  enemy.transform().SetPosition({40, 0, 0});
  t.Frames(4 * kCheckFrames - 2);
  EXPECT_TRUE(player->isSpinning) << "the count starts again from the last hit";
}

TEST_F(PlayerTest, SpinningStopsAfterRunningInTheRunningPose) {
  Load();
  Node& enemy = Enemy({0, 0, 5});
  ASSERT_NE(FramesUntilSpinning(true, kCheckFrames + 1), -1);
  SetJoystick({1, 0});
  const float yaw = Yaw(playerNode());
  t.Step();
  EXPECT_FALSE(player->isRunning) << "not tracked while spinning";
  EXPECT_GT(playerNode().transform().position().x, 0.0f) << "it still moves while spinning";
  EXPECT_NEAR(YawDelta(yaw, Yaw(playerNode())), 500.0f / 60.0f, 0.05f)
      << "the spin turns it, not the joystick";
  t.world().Destroy(enemy);
  ASSERT_NE(FramesUntilSpinning(false, 6 * kCheckFrames), -1);
  t.Step();
  EXPECT_TRUE(player->isRunning) << "the first frame after the spin brings it up to date";
  EXPECT_LT(
      engine::Angle(weapon->currentAimedEulerRotation, engine::Quat::Euler(weapon->runningEulerRotation)),
      0.01f);
}

struct CheckCase {
  const char* name;
  int layer;
  float distance;  // metres from the player to the centre of a body of radius 0.5
  bool spins;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

class EnemyChecks : public PlayerTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(EnemyChecks, SeeOnlyLiveEnemiesTouchingTheTenMetreSphere) {
  const CheckCase& c = GetParam();
  Load();
  Enemy({c.distance * 0.6f, 0, c.distance * 0.8f}, c.layer);
  Seconds(1);
  EXPECT_EQ(player->isSpinning, c.spins);
}

INSTANTIATE_TEST_SUITE_P(Layers, EnemyChecks,
                         ::testing::Values(CheckCase{"LiveEnemyNear", 8, 4, true},
                                           CheckCase{"LiveEnemyTouchingTheEdge", 8, 10.4f, true},
                                           CheckCase{"LiveEnemyJustOutside", 8, 10.6f, false},
                                           CheckCase{"PlayerLayer", 7, 4, false},
                                           CheckCase{"DeadEnemy", 10, 4, false},
                                           CheckCase{"Ragdoll", 11, 4, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

struct SpinSpeedCase {
  const char* name;
  int level;
  float degreesPerSecond;  // 500 + 20 × level, a negative level counting as 0
};
void PrintTo(const SpinSpeedCase& c, std::ostream* os) {
  *os << c.name;
}

class SpinSpeeds : public PlayerTest, public ::testing::WithParamInterface<SpinSpeedCase> {};

TEST_P(SpinSpeeds, FollowTheStoredLevelAndTurnThePlayer) {
  const SpinSpeedCase& c = GetParam();
  SetLevels(0, 0, c.level);
  Load();
  t.Step();  // the player subscribes when it starts
  EXPECT_FLOAT_EQ(player->spinSpeed, c.degreesPerSecond);
  Enemy({2, 0, 2});
  ASSERT_NE(FramesUntilSpinning(true, kCheckFrames + 1), -1);
  const float yaw = Yaw(playerNode());
  t.Step();
  EXPECT_NEAR(YawDelta(yaw, Yaw(playerNode())), c.degreesPerSecond / 60.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Levels, SpinSpeeds,
                         ::testing::Values(SpinSpeedCase{"Level0", 0, 500}, SpinSpeedCase{"Level3", 3, 560},
                                           SpinSpeedCase{"NegativeFromAnEditedSave", -7, 500}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PlayerTest, APurchaseOfSpinSpeedReachesTheRunningPlayer) {
  Load();
  t.Step();
  Extensions::Set<int>(Datakeys::SpinSpeedLevel, 3);
  EXPECT_FLOAT_EQ(player->spinSpeed, 560.0f);
}

}  // namespace
}  // namespace player_test
