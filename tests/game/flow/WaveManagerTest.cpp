// The fight's waves in the real level: the plan by level (waves, group sizes, the reward), the
// first wave dropped with "OnWaveStarting" and the next ones at their pause on the ring around the
// Forge, the win on the last planned kill, the loss, one result per fight and no wave after it,
// the groups cleared when the idle phase returns, and bad counts held to sane sizes.
#include <cmath>

#include "artkit/ArtModel.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/LevelFixture.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyTree.h"
#include "game/flow/WaveManager.h"
#include "game/forge/Forge.h"
#include "support/LogCapture.h"

namespace {

using engine::Node;
using engine::Vec3;
using ZelvoGames::Internal::DataBank::DataProvider;
using ZelvoGames::Internal::DataBank::EventProvider;

// Drives a WaveManager inside the loaded level through whole fights. StartNewWaveLevel makes the
// plan and raises "OnWaveStarting", stepping the world drops the groups, "OnEnemyKilled" events
// count towards the planned total, and FinishWaveLevel or the last kill ends the fight.
// IdlePhaseStarting then clears the field. A won fight can be followed by another one; after a
// loss the tests must clear isOngoing by hand before the manager starts again.
std::shared_ptr<const Node> GroupTemplate() {
  std::shared_ptr<const Node> shared = enemy_test::EnemyTree("Enemy", "Runner", EnemyType::MONSTER);

  auto group = std::make_shared<Node>("EnemyGroup");
  auto& groupComponent = group->AddComponent<EnemyGroup>();
  // One enemy tree fills all three slots, so a group can be built whichever kind of enemy is
  // chosen for it.
  groupComponent.humanoidEnemyTemplate = shared;
  groupComponent.monsterEnemyTemplates = {shared};
  groupComponent.monsterBossTemplate = shared;
  return group;
}

class WaveManagerTest : public LevelFixture {
 protected:
  void SetUp() override {
    Load();
    t.Step();
    Node& n = t.world().CreateNode("Waves");
    waves = &n.AddComponent<WaveManager>();
    waves->enemyGroupPrefab = GroupTemplate();
    // The wave test's timing rests on this pause of 2 seconds; it is set, like the prefab, before
    // the step that starts the component.
    waves->timeBetweenSubwaves = 2;
    t.Step();
    starting = EventProvider<>::Listen("OnWaveStarting", [this] { ++waveStarts; });
    won = EventProvider<>::Listen("OnPlayerWin", [this] { ++wins; });
    lost = EventProvider<>::Listen("OnPlayerLose", [this] { ++losses; });
    // As the scene wires it.
    kills = EventProvider<>::Listen("OnEnemyKilled", [this] { waves->OnEnemyKilled(); });
  }

  static void SetLevel(int level) { DataProvider<int>::SetValue("CurrentLevel", level); }
  std::size_t GroupsOnTheField() const {
    std::size_t n = 0;
    // The list holds handles whose node may be gone, so its size alone would count cleared groups
    // too.
    for (const auto& g : waves->currentEnemyGroups) n += g.Get() != nullptr;
    return n;
  }
  // Counts 60 frames to the second: 1.9 s is 114 frames. Rounding keeps a product just under a
  // whole number from losing a frame.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }

  WaveManager* waves = nullptr;
  int waveStarts = 0, wins = 0, losses = 0;
  // Kept in the fixture so that the listeners last for the whole test and not just for SetUp.
  engine::Subscription starting, won, lost, kills;
};

struct PlanCase {
  int level;
  int waves;
  int reward;
};

TEST_F(WaveManagerTest, PlansWavesAndTheRewardByLevel) {
  // Waves: 3 up to level 4, 4 up to 9, then 5; groups of 8 … level/2 + 14; reward level × 5 + 10.
  for (const PlanCase& c : {PlanCase{0, 3, 10}, PlanCase{4, 3, 30}, PlanCase{5, 4, 35}, PlanCase{7, 4, 45},
                            PlanCase{9, 4, 55}, PlanCase{10, 5, 60}}) {
    SCOPED_TRACE(c.level);
    SetLevel(c.level);
    waves->isOngoing = false;  // a new scene's manager, as far as the plan goes
    waves->StartNewWaveLevel();
    // The fight is ended before any frame runs, so no group drops; the plan's fields keep their
    // values and can still be read.
    waves->FinishWaveLevel(false);
    EXPECT_EQ(waves->amountOfWaves, c.waves);
    EXPECT_EQ(DataProvider<int>::GetValue("CoinsInLevel"), c.reward);
    int total = 0;
    for (int n : waves->amountEnemiesForEachWave) {
      EXPECT_GE(n, 8);
      // The division is whole: level 5 allows 2 + 14 = 16 enemies in a group, level 7 allows 3 +
      // 14 = 17.
      EXPECT_LE(n, c.level / 2 + 14);
      // The planned number is the size of one group, and a wave without a boss drops two of them.
      total += 2 * n;
    }
    EXPECT_EQ(waves->totalEnemies, total);
    waves->IdlePhaseStarting();
  }
}

TEST_F(WaveManagerTest, DropsTheFirstWaveAtOnceAndTheNextAtTheirPauseOnTheRing) {
  SetLevel(0);
  waves->hasBoss = true;
  waves->StartNewWaveLevel();
  // No frame has run yet, so the announcement is made within the call itself, ahead of the first
  // group.
  EXPECT_EQ(waveStarts, 1);
  EXPECT_EQ(waves->amountEnemiesForEachWave.back(), 1) << "the last wave is one boss";
  t.Step();
  EXPECT_EQ(waves->currentAmountOfWaves, 1) << "the first wave comes with the start";
  ASSERT_EQ(GroupsOnTheField(), 2u);
  const Vec3 forge = Forge::Instance().node().transform().position();
  for (const auto& g : waves->currentEnemyGroups) {
    const Vec3 at = g->transform().position();
    // Only the distance on the ground counts; the height of the drop is left out.
    EXPECT_NEAR(std::hypot(at.x - forge.x, at.z - forge.z), WaveManager::kRingRadius, 1e-3f);
    EXPECT_EQ(g->GetComponentsInChildren<Enemy>().size(),
              static_cast<std::size_t>(waves->amountEnemiesForEachWave[0]));
  }
  Seconds(1.9);
  EXPECT_EQ(waves->currentAmountOfWaves, 1);
  // The two waits make 126 frames, just past the pause of 120, while the first 114 fell short of
  // it.
  Seconds(0.2);
  EXPECT_EQ(waves->currentAmountOfWaves, 2);
  Seconds(2);
  EXPECT_EQ(waves->currentAmountOfWaves, 3);
  EXPECT_EQ(GroupsOnTheField(), 5u) << "two, two and the boss's one";
  waves->StartNewWaveLevel();
  EXPECT_EQ(waveStarts, 1) << "a fight under way is not started again";

  waves->IdlePhaseStarting();
  // The removal of the groups is given a frame to take effect before the world is searched for
  // enemies.
  t.Step();
  EXPECT_TRUE(waves->currentEnemyGroups.empty());
  EXPECT_TRUE(t.world().FindAllActive<Enemy>().empty()) << "the groups went with their enemies";
}

TEST_F(WaveManagerTest, TheLastPlannedKillWinsOnceAndALossEndsTheFightForGood) {
  SetLevel(0);
  waves->useFakeAmountOfWaves = true;
  waves->fakeAmountOfWaves = 2;
  waves->StartNewWaveLevel();
  const int total = waves->totalEnemies;
  // No frame has run since the start, so there is not an enemy on the field: the win depends on
  // the number of kills against the plan, including waves yet to drop.
  for (int i = 0; i < total - 1; ++i) EventProvider<>::Invoke("OnEnemyKilled");
  EXPECT_EQ(wins, 0);
  EventProvider<>::Invoke("OnEnemyKilled");
  EXPECT_EQ(wins, 1);
  EXPECT_FALSE(waves->isOngoing);
  EventProvider<>::Invoke("OnEnemyKilled");
  EXPECT_EQ(wins, 1) << "past the total never wins again";
  // After a win the idle phase is enough to allow the next start; isOngoing is already false.
  waves->IdlePhaseStarting();

  // A new fight lost: one loss, no win after it, no wave dropped after it.
  waves->StartNewWaveLevel();
  t.Step();
  const int dropped = waves->currentAmountOfWaves;
  waves->FinishWaveLevel(false);
  // The second call must be ignored, or one fight would announce two losses.
  waves->FinishWaveLevel(false);
  EXPECT_EQ(losses, 1);
  // As many kills as the whole plan, so the count alone would reach a win if the loss had not
  // closed the fight.
  for (int i = 0; i < waves->totalEnemies; ++i) EventProvider<>::Invoke("OnEnemyKilled");
  EXPECT_EQ(wins, 1) << "kills after the loss raise no win";
  // Longer than two pauses, while the second of the two planned waves is still due.
  Seconds(5);
  EXPECT_EQ(waves->currentAmountOfWaves, dropped) << "no wave drops on a fallen Forge";
  waves->StartNewWaveLevel();
  // Two starts in all: the won fight and the lost one. The third call adds nothing.
  EXPECT_EQ(waveStarts, 2) << "the lost fight stays over until the scene reloads";
}

TEST_F(WaveManagerTest, CountsThatAreNoneOrHugeAreHeldToSaneSizes) {
  testing_support::LogCapture log;
  waves->useFakeAmountOfWaves = true;
  // A count below zero gives an empty plan, but the fight still has to be announced.
  waves->fakeAmountOfWaves = -4;
  waves->StartNewWaveLevel();
  EXPECT_EQ(waveStarts, 1) << "announced all the same";
  EXPECT_TRUE(waves->amountEnemiesForEachWave.empty());
  waves->FinishWaveLevel(false);
  waves->IdlePhaseStarting();

  waves->isOngoing = false;
  waves->fakeAmountOfWaves = 2000000000;
  // The formulas would give groups of up to 1 000 000 014 and a reward of 10 000 000 010, which
  // does not fit an int; the sizes are capped and the reward stops at INT_MAX.
  SetLevel(2000000000);
  waves->StartNewWaveLevel();
  EXPECT_EQ(waves->amountOfWaves, WaveManager::kMaxWaves);
  for (int n : waves->amountEnemiesForEachWave) EXPECT_LE(n, WaveManager::kMaxGroupSize);
  EXPECT_EQ(DataProvider<int>::GetValue("CoinsInLevel"), INT_MAX) << "the reward saturates";
  // Ended before a frame runs, so the capped but still large plan is never built in the world.
  waves->FinishWaveLevel(false);
  EXPECT_FALSE(log.lines.empty());
}

}  // namespace
