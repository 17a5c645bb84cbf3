// Life bars: the 75-step run down to a new value with its colour thresholds, the snap of a second
// blow, the hide after arriving and the return to the pool at 0; sizing for a boss and following
// the owner. Each frame lasts 1/60 s; the animation moves one step per frame.
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Lifebar.h"

namespace {

using engine::Color;
using engine::Node;

class LifebarTest : public GameFixture {
 protected:
  LifebarTest() {
    t.LoadScene([](engine::World&) {});
    Node& root = t.world().CreateNode("LifeBar");
    bar = &root.AddComponent<Lifebar>();
    Node& sliderNode = t.world().CreateNode("Slider", &root);
    sliderNode.AddComponent<engine::RectTransform>();
    slider = &sliderNode.AddComponent<engine::Slider>();
    Node& fillNode = t.world().CreateNode("Fill", &sliderNode);
    slider->fillRect = &fillNode.AddComponent<engine::RectTransform>();
    fill = &fillNode.AddComponent<engine::Image>();
    bar->slider = slider;
    bar->fillImage = fill;
  }

  // Frames until the running animation has arrived (it clears its handle then).
  int FramesToArrive() {
    int frames = 0;
    while (bar->currentUpdateCoroutine->running() && frames < 200) {
      t.Step();
      ++frames;
    }
    return frames;
  }

  Lifebar* bar = nullptr;
  engine::Slider* slider = nullptr;
  engine::Image* fill = nullptr;
};

TEST_F(LifebarTest, RunsDownIn75StepsTurningYellowAtHalfAndRedAtAThirdThenHides) {
  bar->Init(nullptr, 9);
  EXPECT_FALSE(slider->node().active()) << "shouldHide: hidden until it animates";
  EXPECT_EQ(slider->maxValue(), 9);
  EXPECT_EQ(slider->value(), 9);
  EXPECT_EQ(bar->refLife, 3);
  EXPECT_EQ(bar->yellowLife, 4.5f);

  bar->UpdateValue(2);
  EXPECT_TRUE(slider->node().active());
  // Step = 7 / 75; the first runs at once, one more each frame. The value after k steps is
  // 9 − 7k/75: at most 4.5 from k = 49 (4.43), at most 3 from k = 65 (2.93).
  std::vector<float> values{slider->value()};
  std::vector<Color> colours{fill->color};
  while (bar->currentUpdateCoroutine->running()) {
    t.Step();
    values.push_back(slider->value());
    colours.push_back(fill->color);
  }
  ASSERT_EQ(values.size(), 76u) << "75 steps, then the exact value";
  EXPECT_NEAR(values[0], 9 - 7.0f / 75, 1e-5f);
  for (std::size_t k = 0; k < values.size(); ++k) {
    const float v = values[k];
    const Color expected = v <= 3 ? Lifebar::kRed : v <= 4.5f ? Lifebar::kYellow : Color::White();
    EXPECT_EQ(colours[k], expected) << "after step " << k + 1 << " at " << v;
  }
  EXPECT_EQ(colours[47], Color::White());
  EXPECT_EQ(colours[48], Lifebar::kYellow) << "step 49";
  EXPECT_EQ(colours[63], Lifebar::kYellow);
  EXPECT_EQ(colours[64], Lifebar::kRed) << "step 65";
  EXPECT_EQ(values.back(), 2);

  t.Frames(14);  // 0.233 s: still waiting
  EXPECT_TRUE(slider->node().active());
  t.Frames(2);  // past 0.25 s
  EXPECT_FALSE(slider->node().active());
  EXPECT_TRUE(bar->node().active()) << "a bar above 0 stays out of the pool";
  EXPECT_EQ(fill->color, Lifebar::kRed) << "white again only at the next Init";
  bar->Init(nullptr, 9);
  EXPECT_EQ(fill->color, Color::White());
}

TEST_F(LifebarTest, ASecondBlowSnapsToTheFirstBlowsValueThenAnimatesOn) {
  bar->Init(nullptr, 9);
  bar->UpdateValue(6);
  t.Frames(10);  // 11 steps of 3/75: 8.56
  EXPECT_NEAR(slider->value(), 9 - 11 * 3.0f / 75, 1e-4f);
  bar->UpdateValue(3);
  // Snapped to 6, then the new animation's first step of 3/75.
  EXPECT_NEAR(slider->value(), 6 - 3.0f / 75, 1e-4f);
  EXPECT_EQ(bar->previousTargetedLife, 3);
  EXPECT_EQ(FramesToArrive(), 75);
  EXPECT_EQ(slider->value(), 3);
}

TEST_F(LifebarTest, ABlowDuringTheWaitAfterArrivingIsNotHiddenByTheFinishedAnimation) {
  bar->Init(nullptr, 9);
  bar->UpdateValue(6);
  FramesToArrive();
  t.Frames(5);  // inside the 0.25 s wait
  bar->UpdateValue(5);
  EXPECT_NEAR(slider->value(), 6 - 1.0f / 75, 1e-4f) << "nothing to snap: the first had arrived";
  t.Frames(20);  // the first animation's hide would have come by now
  EXPECT_TRUE(slider->node().active()) << "still animating to 5";
  FramesToArrive();
  t.Frames(16);
  EXPECT_FALSE(slider->node().active());
}

TEST_F(LifebarTest, InitDuringAnAnimationStartsTheBarOverAtFullLife) {
  bar->Init(nullptr, 9);
  bar->UpdateValue(0);
  t.Frames(10);
  bar->Init(nullptr, 12);
  t.Frames(100);
  EXPECT_EQ(slider->value(), 12) << "the old animation does not drag the new bar down";
  EXPECT_EQ(fill->color, Color::White());
  EXPECT_TRUE(bar->node().active()) << "nor pool it when it would have reached 0";
}

TEST_F(LifebarTest, ABarThatReachesZeroGoesBackToThePool) {
  bar->Init(nullptr, 3);
  bar->UpdateValue(0);
  FramesToArrive();
  EXPECT_EQ(slider->value(), 0);
  t.Frames(14);
  EXPECT_TRUE(bar->node().active());
  t.Frames(2);
  EXPECT_FALSE(bar->node().active());
}

struct KindCase {
  const char* name;
  EnemyDifficulty difficulty;
  EnemyType type;
  bool boss;
  float scale;  // of the bar
  float up;     // metres above the owner
};
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class EnemyKinds : public LifebarTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EnemyKinds, AreBossesExactlyAtBossDifficultyAndSizeTheirBars) {
  const KindCase& c = GetParam();
  Node& enemyNode = t.world().CreateNode("Enemy");
  enemyNode.transform().SetPosition({3, 0, -4});
  auto& enemy = enemyNode.AddComponent<Enemy>();
  enemy.enemyType = c.type;
  enemy.enemyDifficulty = c.difficulty;
  EXPECT_EQ(enemy.IsBoss(), c.boss);

  // The enemy passes its hips, a node below the one carrying Enemy.
  Node& hips = t.world().CreateNode("Hips", &enemyNode);
  hips.transform().SetLocalPosition({0, 1, 0});
  bar->Init(&hips, 5);
  EXPECT_EQ(bar->transform().localScale(), (engine::Vec3{c.scale, c.scale, c.scale}));
  EXPECT_EQ(bar->upPosition, c.up);
  t.Step();
  EXPECT_TRUE(engine::NearlyEqual(bar->transform().position(), {3, 1 + c.up, -4}));
  enemyNode.transform().SetPosition({-2, 0, 7});
  t.Step();
  EXPECT_TRUE(engine::NearlyEqual(bar->transform().position(), {-2, 1 + c.up, 7})) << "follows";

  // An owner that goes stops being followed; the bar stays where it was.
  t.world().DestroyImmediate(enemyNode);
  t.Step();
  EXPECT_TRUE(engine::NearlyEqual(bar->transform().position(), {-2, 1 + c.up, 7}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnemyKinds,
    ::testing::Values(KindCase{"NormalHumanoid", EnemyDifficulty::NORMAL, EnemyType::HUMANOID, false, 1,
                               2.25f},
                      KindCase{"MediumMonster", EnemyDifficulty::MEDIUM, EnemyType::MONSTER, false, 1, 2.25f},
                      KindCase{"HardHumanoid", EnemyDifficulty::HARD, EnemyType::HUMANOID, false, 1, 2.25f},
                      KindCase{"BossHumanoid", EnemyDifficulty::BOSS, EnemyType::HUMANOID, true, 4, 6},
                      KindCase{"BossMonster", EnemyDifficulty::BOSS, EnemyType::MONSTER, true, 4, 6}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(LifebarTest, ABarWithoutOwnerStandsStillAndKeepsItsSize) {
  bar->transform().SetPosition({1, 5, 1});
  bar->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  bar->Init(nullptr, 100);
  t.Step();
  EXPECT_EQ(bar->transform().position(), (engine::Vec3{1, 5, 1}));
  EXPECT_EQ(bar->transform().localScale(), (engine::Vec3{0.5f, 0.5f, 0.5f}));
}

}  // namespace
