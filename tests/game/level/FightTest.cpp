// The real level's fight, played as a person plays it: a tap on the Fight button, a thumb steering
// the player into the enemies (or away from them), and a tap on the end-of-level panel's button.
// The wave manager's plan is shortened to one wave, as a designer would in the level's file, so
// that a case fights one boss: the last wave of the level's plan.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "databank/core/EventProvider.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/slicing/SliceWorkers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "game/LevelFixture.h"
#include "game/enemies/Enemy.h"
#include "game/flow/Datakeys.h"
#include "game/flow/Extensions.h"
#include "game/flow/WaveManager.h"
#include "game/forge/Forge.h"
#include "game/player/PlayerController.h"
#include "game/player/Weapon.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using ZelvoGames::Internal::DataBank::EventProvider;

// 1280×720: the HUD canvas scales by 1, the joystick's radius is 80 pixels; screen up is the
// world's +z and screen right its +x under the level's camera.
constexpr Vec2 kCentre{640, 360};
constexpr float kRadius = 80;

class Fight : public LevelFixture {
 protected:
  void SetUp() override {
    counters.push_back(EventProvider<>::Listen("OnEnemyKilled", [this] { ++kills; }));
    counters.push_back(EventProvider<>::Listen("OnPlayerWin", [this] { ++wins; }));
    counters.push_back(EventProvider<>::Listen("OnPlayerLose", [this] { ++losses; }));
    counters.push_back(EventProvider<>::Listen("OnPlayerDied", [this] { ++deaths; }));
  }

  // The level with its plan cut to the last wave alone: one boss.
  void LoadWithABossWave() {
    Load();
    WaveManager& waves = Waves();
    waves.useFakeAmountOfWaves = true;
    waves.fakeAmountOfWaves = 1;
    ASSERT_TRUE(waves.hasBoss) << "the level's last wave is a boss";
    Frames(2);
  }

  WaveManager& Waves() { return WaveManager::Instance(); }
  engine::Node& Named(std::string_view name) {
    engine::Node* n = t.world().FindNode(name);
    if (!n) throw std::runtime_error("the level has no active node named " + std::string(name));
    return *n;
  }
  float PanelY(std::string_view name) {
    return Named(name).GetComponent<engine::RectTransform>()->anchoredPosition().y;
  }
  PlayerController& Player() { return *PlayerController::Instance(); }
  Vec3 PlayerAt() { return Player().node().transform().position(); }

  Enemy* NearestLiveEnemy() {
    Enemy* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Enemy* e : t.world().FindAllActive<Enemy>()) {
      if (e->isDead) continue;
      const float d = (e->node().transform().position() - PlayerAt()).SqrLength();
      if (d < best) best = d, nearest = e;
    }
    return nearest;
  }

  // A spot a step in front of the enemy, on the player's side: where a person stands to let the
  // spinning hammer sweep through it (standing inside it, the hammer never leaves it to strike again).
  Vec3 Beside(const Enemy& enemy) {
    const Vec3 at = enemy.node().transform().position();
    Vec3 away = PlayerAt() - at;
    away.y = 0;
    return away.SqrLength() > 1e-6f ? at + away.Normalized() * 1.5f : at;
  }

  // A thumb held down at the screen's centre and pushed towards where(), re-aimed every frame,
  // until done() or maxSeconds have passed; then lifted. True when done() came true.
  template <class Where, class Done>
  bool SteerUntil(Where where, Done done, double maxSeconds) {
    Press(kCentre);
    Frames(1);
    bool reached = false;
    for (int frame = 0; frame < maxSeconds * 60 && !(reached = done()); ++frame) {
      Vec3 way = where() - PlayerAt();
      way.y = 0;
      const Vec2 push = way.SqrLength() > 1e-6f ? Vec2{way.x, way.z}.Normalized() * kRadius : Vec2{};
      Move(kCentre + push);
      Frames(1);
    }
    Release(kCentre);
    Frames(1);
    return reached;
  }
  bool WaitUntil(const std::function<bool()>& done, double maxSeconds) {
    for (int frame = 0; frame < maxSeconds * 60; ++frame) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  int kills = 0, wins = 0, losses = 0, deaths = 0;
  std::vector<engine::Subscription> counters;
};

TEST_F(Fight, TheFightButtonStartsTheFightOnceAndSlidesAwayAndTheWavePanelSlidesIn) {
  LoadWithABossWave();
  engine::Node& button = Named("Fight Button");
  TapOn(button);
  TapOn(button);  // a second tap during the slide starts nothing more
  Frames(30);
  EXPECT_TRUE(Waves().isOngoing);
  EXPECT_EQ(Waves().currentAmountOfWaves, 1);
  ASSERT_EQ(reports().size(), 1u) << "one level start reported";
  EXPECT_LT(PanelY("Fight Button"), -200) << "off the screen's bottom";
  EXPECT_NEAR(PanelY("Wave Panel"), -96, 0.5);
  EXPECT_EQ(Named("Wave Text").GetComponent<engine::Text>()->text, "Wave 1 / 1");
  const std::vector<Enemy*> enemies = t.world().FindAllActive<Enemy>();
  ASSERT_EQ(enemies.size(), 1u) << "the boss, dropped 30 metres from the Forge";
  Enemy& boss = *enemies[0];
  ASSERT_EQ(boss.difficultyMaterials.size(), 4u);
  for (const auto& m : boss.difficultyMaterials) EXPECT_NE(m.Get(), nullptr);
  ASSERT_NE(boss.skinnedMeshRenderer.Get(), nullptr);
  EXPECT_EQ(boss.skinnedMeshRenderer->sharedMaterial(), boss.difficultyMaterials[3].Get())
      << "the boss's clothing";
}

TEST_F(Fight, ABossCutByTheHammerWinsTheLevelOncePaysItAndContinueLoadsTheNext) {
  LoadWithABossWave();
  TapOn(Named("Fight Button"));
  Enemy* boss = NearestLiveEnemy();
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(boss->IsBoss());
  // At level 0 the boss has 1 × 5 = 5 life and the hammer strikes for 1 whenever it sweeps it.
  ASSERT_TRUE(SteerUntil([&] { return Beside(*boss); }, [&] { return wins > 0; }, 60))
      << "the boss still has " << boss->currentLife << " life; the player is at " << PlayerAt().ToString();
  Frames(60);  // both halves fall; a late hit or a second half must not count again

  EXPECT_EQ(kills, 1) << "one enemy, two halves, one kill";
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(losses, 0);
  EXPECT_EQ(Waves().currentAmountEnemiesKilled, 1);
  EXPECT_FALSE(Waves().isOngoing);
  // The purse: 1 coin for the kill, and the level's reward of 0 × 5 + 10 (coins picked up on the
  // way were taken from that reward, so the sum is the same).
  EXPECT_EQ(prefs->GetInt("CoinsAmount"), 11);
  EXPECT_EQ(prefs->GetInt("CurrentLevel"), 1);
  EXPECT_NEAR(PanelY("Victory Panel"), 0, 0.5);

  TapOn(Named("Continue Button"));
  Frames(2);
  EXPECT_FALSE(Waves().isOngoing) << "a fresh wave manager";
  EXPECT_EQ(Named("Level Banner Text").GetComponent<engine::Text>()->text, "LEVEL 2");
  EXPECT_GT(PanelY("Fight Button"), 0) << "the next fight waits for its button";
  EXPECT_EQ(prefs->GetInt("CoinsAmount"), 11) << "nothing paid twice";
}

TEST_F(Fight, ABossLeftAloneFellsTheForgeOnceTheEnemiesCelebrateAndRetryReloadsTheSameLevel) {
  LoadWithABossWave();
  Forge::Instance().totalLife = 100;  // a weaker Forge, as the level's file could make it
  TapOn(Named("Fight Button"));
  // Away from the Forge, out of the hammer's reach of anything that comes to it.
  ASSERT_FALSE(SteerUntil([] { return Vec3{0, 0, -30}; }, [] { return false; }, 2.5));
  Enemy* boss = NearestLiveEnemy();
  ASSERT_NE(boss, nullptr);
  // The boss strikes for (1 + 3) × 4 = 16 every 1.5 s once at the Forge: 7 blows fell 100.
  ASSERT_TRUE(WaitUntil([&] { return losses > 0; }, 30)) << "the Forge has " << Forge::Instance().currentLife;
  Frames(150);

  EXPECT_EQ(Forge::Instance().currentLife, 0);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(kills, 0);
  EXPECT_FALSE(boss->isDead);
  EXPECT_FALSE(boss->isChasingForge) << "the boss stopped to celebrate";
  EXPECT_TRUE(boss->node().GetComponent<engine::Animator>()->GetCurrentStateInfo(0).IsName("EnemyVictory"));
  EXPECT_FALSE(Player().isAlive);
  Weapon* hammer = Player().hammer.Get();
  ASSERT_NE(hammer, nullptr);
  EXPECT_FALSE(hammer->node().GetComponent<engine::Rigidbody>()->isKinematic()) << "the hammer was dropped";
  EXPECT_NEAR(PanelY("Defeat Panel"), 0, 0.5);
  EXPECT_EQ(prefs->GetInt("CurrentLevel"), 0);

  TapOn(Named("Retry Button"));
  Frames(2);
  EXPECT_TRUE(Player().isAlive) << "a fresh level";
  EXPECT_FALSE(Waves().isOngoing);
  EXPECT_EQ(Named("Level Banner Text").GetComponent<engine::Text>()->text, "LEVEL 1");
  EXPECT_EQ(deaths, 1) << "the fall is not raised again";
}

// The groups cleared while the boss's cut is still on a worker and its blow on the Forge still
// winding up: neither lands, and nothing of the boss is left.
TEST_F(Fight, GroupsClearedDuringACutAndAWindUpLeaveNoKillNoBlowAndNoEnemy) {
  LoadWithABossWave();
  engine::SliceWorkers::Of(t.world()).SetAsynchronous(true);
  TapOn(Named("Fight Button"));
  Enemy* boss = NearestLiveEnemy();
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return boss->isNextToForge; }, 10));
  Frames(95);  // the first blow winds up 1.5 s after arrival and lands 0.5 s later
  ASSERT_TRUE(boss->hitCoroutine->running()) << "the blow is winding up";
  const int forgeLife = Forge::Instance().currentLife;
  const int purse = prefs->GetInt("CoinsAmount");
  boss->Hit(boss->currentLife);
  Waves().IdlePhaseStarting();
  Frames(120);
  EXPECT_EQ(Forge::Instance().currentLife, forgeLife);
  EXPECT_EQ(kills, 0);
  EXPECT_EQ(prefs->GetInt("CoinsAmount"), purse);
  EXPECT_TRUE(t.world().FindAllActive<Enemy>().empty());
}

}  // namespace
