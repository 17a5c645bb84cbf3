// The level loop's bookkeeping: bindings to the save file, creative overrides, win and loss.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "databank/core/DataProvider.h"
#include "game/GameFixture.h"
#include "game/flow/DataBankProxy.h"
#include "game/flow/Extensions.h"
#include "support/LogCapture.h"

namespace {

using ZelvoGames::Internal::DataBank::DataProvider;
using ZelvoGames::Internal::DataBank::EventProvider;
using ZelvoGames::Sdk::ProgressionStatus;

// Runs a GameManager in a small scene and checks that the data bank, the preference store and the
// progression reports agree. Stored values go into prefs before LoadLevel, because the binding
// reads them while the scene loads; later changes go through the bank and are expected back in
// prefs. The win and loss methods are then called directly, without playing a level. These are the
// keys the binding must create in the store.
constexpr Datakeys kPersisted[] = {Datakeys::CurrentLevel, Datakeys::CoinsAmount, Datakeys::UsingVibrations,
                                   Datakeys::DamageLevel,  Datakeys::SizeLevel,   Datakeys::SpinSpeedLevel};

class GameManagerTest : public GameFixture {
 protected:
  // The minimal level scene: the data bank's loader and the game manager.
  GameManager& LoadLevel(std::function<void(GameManager&)> author = {}) {
    GameManager* manager = nullptr;
    t.LoadScene([&](engine::World& w) {
      engine::Node& n = w.CreateNode("Managers");
      n.AddComponent<DataBankProxy>();
      manager = &n.AddComponent<GameManager>();
      // The callback runs once both components exist and before the first step, so fields such as
      // useFakeMoney are set by the time Start reads them.
      if (author) author(*manager);
    });
    // The pointer is filled in by the scene builder, so LoadScene has to have run it before
    // returning.
    return *manager;
  }
};

TEST_F(GameManagerTest, FirstRunBindsTheSixKeysAndListenersHearMinusOneThenZero) {
  // The data asset's starting value comes first (the loader runs before the binding).
  std::vector<int> heard;
  // The watcher is installed before the scene exists, or the values set during loading would pass
  // unheard.
  auto listener = DataProvider<int>::Watch("SizeLevel", [&](const int& v) { heard.push_back(v); });
  LoadLevel();
  // The first 0 is the asset's; -1 and the last 0 come from the binding. The -1 in between makes
  // the stored 0 a change of value even where the asset had already set 0.
  EXPECT_EQ(heard, (std::vector<int>{0, -1, 0}));
  for (Datakeys key : kPersisted) {
    EXPECT_TRUE(prefs->HasKey(ToString(key))) << ToString(key);
  }
  // The default of -5 differs from both candidates, so a missing key cannot pass for a stored 0.
  EXPECT_EQ(prefs->GetInt("UsingVibrations", -5), 0)
      << "the stored value (none yet: 0) wins over the asset's 1";
}

TEST_F(GameManagerTest, StoredValuesWinAndEveryChangeIsStoredAtOnce) {
  prefs->SetInt("CoinsAmount", 250);
  LoadLevel();
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 250);
  // No save call follows: the binding itself has to write the new value as the bank changes.
  Extensions::IncrementInt(Datakeys::CoinsAmount);
  EXPECT_EQ(prefs->GetInt("CoinsAmount"), 251);
}

TEST_F(GameManagerTest, ANegativeStoredValueFromAnEditedSaveIsReportedAndReplacedByZero) {
  // An edited save: a negative purse would let nothing be bought but show "-50"; a negative
  // upgrade level would price the next purchase below its base. The vibration setting is read as
  // it stands (only 1 means on).
  prefs->SetInt("CoinsAmount", -50);
  prefs->SetInt("SizeLevel", -3);
  prefs->SetInt("UsingVibrations", -1);
  // The capture starts before loading because the repair, and its warning, happen while the
  // manager binds the keys.
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  LoadLevel();
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 0);
  EXPECT_EQ(Extensions::Get<int>(Datakeys::SizeLevel), 0);
  EXPECT_EQ(prefs->GetInt("CoinsAmount", -9), 0) << "the repaired value is stored";
  // The same kind of negative value is kept here, which shows that the repair applies to chosen
  // keys and not to the whole set.
  EXPECT_EQ(Extensions::Get<int>(Datakeys::UsingVibrations), -1);
  EXPECT_THAT(log.All(), testing::HasSubstr("CoinsAmount = -50"));
  EXPECT_THAT(log.All(), testing::HasSubstr("SizeLevel = -3"));
}

TEST_F(GameManagerTest, WinningReportsTheLevelAdvancesItAndPaysTheRestOfTheReward) {
  GameManager& gm = LoadLevel();
  Extensions::Set<int>(Datakeys::CoinsAmount, 40);
  Extensions::Set<int>(Datakeys::CoinsInLevel, 10);
  gm.OnLevelWin();
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].status, ProgressionStatus::Complete);
  // The report carries the level just won, so it has to be made before the level advances from 0
  // to 1.
  EXPECT_EQ(reports()[0].progression01, "0");
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CurrentLevel), 1);
  // The purse gets what is left of the level's reward: 40 + 10 = 50.
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 50);
  EXPECT_EQ(prefs->GetInt("CoinsAmount"), 50);
  EXPECT_EQ(prefs->GetInt("CurrentLevel"), 1);
}

TEST_F(GameManagerTest, AWinAtTheEndOfTheIntRangeHoldsTheLevelAndThePurseThere) {
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  GameManager& gm = LoadLevel();
  constexpr int kMax = std::numeric_limits<int>::max();
  Extensions::Set<int>(Datakeys::CurrentLevel, kMax);
  // Adding the reward of 10 would end 7 above the range, so the purse stops at kMax, as does the
  // level when 1 is added.
  Extensions::Set<int>(Datakeys::CoinsAmount, kMax - 3);
  Extensions::Set<int>(Datakeys::CoinsInLevel, 10);
  gm.OnLevelWin();
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CurrentLevel), kMax) << "not wrapped round to the smallest int";
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), kMax);
  EXPECT_EQ(prefs->GetInt("CurrentLevel"), kMax);
  EXPECT_EQ(prefs->GetInt("CoinsAmount"), kMax);
  const std::string all = log.All();
  EXPECT_NE(all.find("Datakeys CurrentLevel"), std::string::npos) << all;
  EXPECT_NE(all.find("Datakeys CoinsAmount"), std::string::npos) << all;
}

TEST_F(GameManagerTest, LosingReportsAndChangesNothing) {
  GameManager& gm = LoadLevel();
  Extensions::Set<int>(Datakeys::CoinsAmount, 7);
  Extensions::Set<int>(Datakeys::CoinsInLevel, 10);
  // The start makes a report of its own, which is why two are expected here and one in the win
  // test.
  gm.OnLevelStart();
  gm.OnLevelLose();
  ASSERT_EQ(reports().size(), 2u);
  EXPECT_EQ(reports()[0].status, ProgressionStatus::Start);
  EXPECT_EQ(reports()[1].status, ProgressionStatus::Fail);
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CurrentLevel), 0);
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 7);
  // The reward is left unpaid in the bank as well as out of the purse.
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsInLevel), 10);
}

TEST_F(GameManagerTest, PulsesPlayOnlyWhenVibrationsAreOnAndTheSwitchAllowsThem) {
  struct Case {
    bool vibrationsOn, switchOn;
    int expected;
  };
  // Either condition alone must silence the pulses, so each is switched off once while the other
  // is on.
  for (Case c : {Case{false, true, 0}, Case{true, true, 1}, Case{true, false, 0}}) {
    // The counts are shared by the process; without the reset the pulses of one case would be
    // added to the next.
    engine::Haptics::Reset();
    GameManager& gm = LoadLevel();
    // Set after loading, so that what the scene loads into the player's settings cannot replace
    // the case's choice.
    GameManager::playerStats->areVibrationsOn = c.vibrationsOn;
    engine::Haptics::SetEnabled(c.switchOn);
    gm.OnLevelWin();
    gm.OnLevelLose();
    EXPECT_EQ(engine::Haptics::Count(engine::HapticPulse::Success), c.expected);
    EXPECT_EQ(engine::Haptics::Count(engine::HapticPulse::Failure), c.expected);
  }
}

TEST_F(GameManagerTest, CreativeOverridesApplyOneFrameAfterStartAndAreStored) {
  int oneFrameLater = 0;
  GameManager& gm = LoadLevel([&](GameManager& m) {
    m.useFakeMoney = true;
    m.useFakeLevel = true;
    m.fakeLevel = 4;
    // Added before Start, so the listener is in place when the delayed sequence raises the event.
    m._oneFrameLater.Add([&] { ++oneFrameLater; });
  });
  (void)gm;
  t.Step();  // Start: the sequence waits one frame
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 0);
  EXPECT_EQ(oneFrameLater, 0);
  t.Step();
  EXPECT_EQ(oneFrameLater, 1);
  // No amount is set in this test, so this is the manager's own figure for fake money; the level's
  // 4 comes from fakeLevel.
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 12980);
  EXPECT_EQ(prefs->GetInt("CoinsAmount"), 12980);
  EXPECT_EQ(prefs->GetInt("CurrentLevel"), 4);
  // Further frames must not run the sequence again, or the overrides would undo later play.
  t.Frames(3);
  EXPECT_EQ(oneFrameLater, 1);
}

TEST_F(GameManagerTest, ReloadKeepsBankValuesAndDoesNotPileUpBindings) {
  int scene = -1;
  // A registered scene is used instead of LoadLevel, because a reload has to run the same builder
  // again and make a new manager.
  scene = t.engine.scenes().AddScene("Level", [](engine::World& w) {
    engine::Node& n = w.CreateNode("Managers");
    n.AddComponent<DataBankProxy>();
    n.AddComponent<GameManager>();
  });
  ASSERT_EQ(scene, 0);
  t.engine.Start(0);
  Extensions::Set<int>(Datakeys::CoinsInLevel, 15);
  // Taken after the first load as the normal number; a binding left behind by each reload would
  // raise it by three.
  std::size_t handlers = EventProvider<int>::HandlerCount("CoinsAmount");
  for (int i = 0; i < 3; ++i) {
    // The instance is looked up on each round, since the manager from the previous round goes with
    // its scene.
    GameManager::Instance().ReloadLevel();
    t.Step();
  }
  EXPECT_EQ(EventProvider<int>::HandlerCount("CoinsAmount"), handlers);
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsInLevel), 15) << "data assets load once per process";
  Extensions::Set<int>(Datakeys::CoinsAmount, 3);
  // An unchanged count could also hide a dead binding, so this shows that the remaining one still
  // writes to the store.
  EXPECT_EQ(prefs->GetInt("CoinsAmount"), 3);
}

}  // namespace
