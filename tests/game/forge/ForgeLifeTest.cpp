// The Forge's life in the fight: blows lower it and its bar, the blow that takes it to 0 raises
// "OnPlayerDied" once, later blows change nothing, and no blow wraps the life or heals it past
// the full life. Blows before the first fight are ignored.
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "databank/core/EventProvider.h"

namespace {

using ZelvoGames::Internal::DataBank::EventProvider;

// Strikes the Forge directly through Hit and follows its life, the life bar and the number of
// "OnPlayerDied" events. "OnWaveStarting" has to come before the blows: it opens the fight and
// fills the life to 100. Between two fights "IdlePhaseStarting" closes the first one, so that the
// next start fills the life again.
class ForgeLife : public ShopFixture {
 protected:
  void SetUp() override {
    Load();
    t.Step();
    died = EventProvider<>::Listen("OnPlayerDied", [this] { ++deaths; });
  }
  int deaths = 0;
  engine::Subscription died;
};

TEST_F(ForgeLife, BlowsBeforeTheFirstFightAreIgnored) {
  forge->Hit(5);
  // The life is already 0 before a fight, so a blow taken into account here would look like a
  // fall.
  EXPECT_EQ(forge->currentLife, 0);
  EXPECT_EQ(deaths, 0);
}

TEST_F(ForgeLife, ABlowRunsTheBarDownToTheNewLife) {
  EventProvider<>::Invoke("OnWaveStarting");
  forge->Hit(30);
  EXPECT_EQ(forge->currentLife, 70);
  auto* slider = t.world().FindNode("Forge Life Bar")->Find("Bar")->GetComponent<engine::Slider>();
  // No frame has run since the blow: the bar has left 100 within the call, yet has not jumped to
  // 70.
  EXPECT_LT(slider->value(), 100);
  EXPECT_GT(slider->value(), 70);
  // Enough frames for the bar to finish its run and stop exactly on the new life.
  t.Frames(80);
  EXPECT_EQ(slider->value(), 70);
  EXPECT_TRUE(slider->node().active()) << "the Forge's bar stays shown (shouldHide off)";
}

struct BlowsCase {
  const char* name;
  std::vector<int> blows;
  int life;
  int deaths;
};
void PrintTo(const BlowsCase& c, std::ostream* os) {
  *os << c.name;
}

class ForgeBlows : public ForgeLife, public ::testing::WithParamInterface<BlowsCase> {};

TEST_P(ForgeBlows, KeepTheLifeWithinZeroAndTheFullLifeAndAnnounceTheFallOnce) {
  const BlowsCase& c = GetParam();
  EventProvider<>::Invoke("OnWaveStarting");
  // The blows land with no frame between them, so the limits and the single announcement have to
  // hold within Hit itself.
  for (int blow : c.blows) forge->Hit(blow);
  EXPECT_EQ(forge->currentLife, c.life);
  EXPECT_EQ(deaths, c.deaths);
}

// After 30 and -50 the sum is 70 + 50 = 120, cut to 100. After 1 and INT_MIN it is 99 + 2 147 483
// 648, more than an int holds, and must also end at 100. Blows of 60 and 40 reach 0 exactly, which
// already counts as the fall.
INSTANTIATE_TEST_SUITE_P(Table, ForgeBlows,
                         ::testing::Values(BlowsCase{"150AgainstALifeOf100", {150}, 0, 1},
                                           BlowsCase{"AFurtherBlowAfterTheFall", {150, 10}, 0, 1},
                                           BlowsCase{"BlowsAddingUpToExactlyTheLife", {60, 40}, 0, 1},
                                           BlowsCase{
                                               "ANegativeBlowHealsAtMostToTheFullLife", {30, -50}, 100, 0},
                                           BlowsCase{"TheMostNegativeBlowDoesNotWrap", {1, INT_MIN}, 100, 0},
                                           BlowsCase{"TheLargestBlowDoesNotWrap", {INT_MAX}, 0, 1}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ForgeLife, ANewFightStartsAtTheFullLifeAgainWithItsBarShown) {
  EventProvider<>::Invoke("OnWaveStarting");
  forge->Hit(150);
  engine::Node* bar = t.world().FindNode("Forge Life Bar");
  // The bar needs time to run down to 0, and only then is its node put away.
  t.Frames(100);
  EXPECT_FALSE(bar->active()) << "a bar that reaches 0 puts its node away";
  EventProvider<>::Invoke("IdlePhaseStarting");
  EventProvider<>::Invoke("OnWaveStarting");
  EXPECT_EQ(forge->currentLife, 100);
  // The node put away after the fall has to be shown again by the new fight, not just its slider
  // refilled.
  EXPECT_TRUE(bar->active());
  auto* slider = bar->Find("Bar")->GetComponent<engine::Slider>();
  EXPECT_TRUE(slider->node().active());
  EXPECT_EQ(slider->value(), 100);
  // Exactly the full life, so the second fall also shows that the announcement is armed again.
  forge->Hit(100);
  EXPECT_EQ(deaths, 2) << "once per fight";
  EXPECT_LT(slider->value(), 100) << "the bar runs down again";
}

}  // namespace
