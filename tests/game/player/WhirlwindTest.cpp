// The whirlwind: its particles follow the stored size and spin-speed levels and later purchases,
// and it stays on the player.
#include <ostream>
#include <string>

#include "PlayerFixture.h"

namespace player_test {
namespace {

// Holds one stored level and the values expected from it. Level 6 lies five steps above level 1,
// so it gives 1.5 + 0.5 = 2.0, 6 + 1.0 = 7.0 and 3 + 0.5 = 3.5; level 0 lies one step below and
// gives 1.4, 5.8 and 2.9.
struct WhirlCase {
  const char* name;
  int level;              // both SizeLevel and SpinSpeedLevel
  float simulationSpeed;  // 1.5 + 0.1 × (level − 1)
  float whirlSize;        // 6 + 0.2 × (level − 1)
  float whiteFieldSize;   // 3 + 0.1 × (level − 1)
};
// googletest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the struct's bytes.
void PrintTo(const WhirlCase& c, std::ostream* os) {
  *os << c.name;
}

class WhirlwindLevels : public PlayerTest, public ::testing::WithParamInterface<WhirlCase> {};

TEST_P(WhirlwindLevels, ScaleTheArtKitsWhirlwindParticles) {
  const WhirlCase& c = GetParam();
  // The levels are stored before the load, so this covers the values read at start; the next test
  // covers changes made afterwards.
  SetLevels(0, c.level, c.level);
  Load();
  t.Step();
  ASSERT_NE(whirlwind->whirlwindParticle.Get(), nullptr);
  ASSERT_NE(whirlwind->whiteFieldParticle.Get(), nullptr);
  // The count is checked first because the loop below would pass on an empty list.
  ASSERT_EQ(whirlwind->allParticles.size(), 2u);
  for (const auto& s : whirlwind->allParticles) EXPECT_NEAR(s->simulationSpeed, c.simulationSpeed, 1e-5f);
  EXPECT_NEAR(whirlwind->whirlwindParticle->startSize, c.whirlSize, 1e-5f);
  EXPECT_NEAR(whirlwind->whiteFieldParticle->startSize, c.whiteFieldSize, 1e-5f);
}

// A negative level comes from an edited save and counts as 0.
INSTANTIATE_TEST_SUITE_P(Levels, WhirlwindLevels,
                         ::testing::Values(WhirlCase{"Level0", 0, 1.4f, 5.8f, 2.9f},
                                           WhirlCase{"Level1", 1, 1.5f, 6.0f, 3.0f},
                                           WhirlCase{"Level6", 6, 2.0f, 7.0f, 3.5f},
                                           WhirlCase{"NegativeFromAnEditedSave", -9, 1.4f, 5.8f, 2.9f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PlayerTest, TheWhirlwindFollowsPurchasesAndThePlayer) {
  Load();
  t.Step();
  Extensions::Set<int>(Datakeys::SizeLevel, 1);
  Extensions::Set<int>(Datakeys::SpinSpeedLevel, 1);
  // No frame runs between the purchases and these checks, so the particles must change during the
  // Set calls.
  EXPECT_NEAR(whirlwind->whirlwindParticle->startSize, 6.0f, 1e-5f);
  EXPECT_NEAR(whirlwind->whiteFieldParticle->simulationSpeed, 1.5f, 1e-5f);

  SetJoystick({-1, 0});
  Seconds(0.5);
  // This shows that the player has moved; without it, the next check could pass for a whirlwind
  // that stays put.
  EXPECT_NEAR(playerNode().transform().position().x, -4.0f, 1e-3f);
  EXPECT_EQ(whirlwind->transform().position(), playerNode().transform().position());
}

}  // namespace
}  // namespace player_test
