// The markers as content holds them (fixtures/markers, the same templates the level pools): pooled
// life bars that size themselves for a boss, follow it and go back to the pool at 0; a pooled alert
// icon on a screen canvas scaled as the HUD is; the boss tag; an enemy kind named in the file.
#include <string>

#include "engine/content/SceneList.h"
#include "engine/rendering/RenderingTypes.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/graphics/Text.h"
#include "game/GameFixture.h"
#include "game/enemies/AlertIcon.h"
#include "game/enemies/BossTag.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Lifebar.h"
#include "game/ui/UIPool.h"

namespace {

using engine::Node;
using engine::Vec3;

class MarkerContent : public GameFixture {
 protected:
  void SetUp() override {
    engine::RegisterRenderingTypes();
    engine::RegisterUiTypes();
    engine::Screen::SetSize(800, 600);
    engine::Resources::SetContentRoot(std::string(SPINFORGE_TEST_FIXTURES_DIR) + "/markers");
    for (const auto& e : engine::content::SceneList::Register(t.engine.scenes()))
      ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(t.engine.Start(0));
    t.Step();
    monster = t.world().FindNode("Monster");
    enemy = monster->GetComponent<Enemy>();
  }
  void TearDown() override { engine::Screen::Reset(); }

  Node* Take(const char* name) {
    Node* copy = UIPool::Instance()->GetPooledObject(name);
    EXPECT_NE(copy, nullptr) << name;
    if (copy) copy->SetActive(true);
    return copy;
  }

  Node* monster = nullptr;
  Enemy* enemy = nullptr;
};

TEST_F(MarkerContent, APooledLifeBarSizesItselfForABossFollowsItAndGoesBackToThePoolAtZero) {
  EXPECT_EQ(enemy->enemyType, EnemyType::MONSTER) << "named in the file";
  enemy->enemyDifficulty = EnemyDifficulty::BOSS;
  Node* barNode = Take("LifeBar");
  ASSERT_NE(barNode, nullptr);
  EXPECT_EQ(barNode->parent(), t.world().FindNode("World Bars"));
  auto* bar = barNode->GetComponent<Lifebar>();
  ASSERT_NE(bar->slider.Get(), nullptr) << "the copy's own slider";
  EXPECT_TRUE(bar->slider->node().IsChildOf(*barNode));

  bar->Init(monster->Find("Hips"), 10);
  EXPECT_EQ(barNode->transform().localScale(), (Vec3{4, 4, 4}));
  EXPECT_FALSE(bar->slider->node().active());
  t.Step();
  EXPECT_TRUE(engine::NearlyEqual(barNode->transform().position(), {0, 1 + 6, 20}));

  bar->UpdateValue(0);
  EXPECT_TRUE(bar->slider->node().active());
  t.Frames(75 + 16);  // the run down, then the 0.25 s wait
  EXPECT_FALSE(barNode->active());
  EXPECT_EQ(UIPool::Instance()->GetPooledObject("LifeBar"), barNode) << "free again, first in the pool";
}

TEST_F(MarkerContent, APooledAlertIconSitsOnTheBorderOfTheScaledCanvas) {
  Node* iconNode = Take("GroupAlertIcon");
  ASSERT_NE(iconNode, nullptr);
  auto* alert = iconNode->GetComponent<AlertIcon>();
  // The camera at the origin looks along +z; the monster, 20 m ahead, moves far to the right.
  monster->transform().SetPosition({200, 0, 20});
  alert->Init(monster);
  t.Step();
  // The canvas is the screen in canvas units (the HUD's scaling); the icon is 72 units wide.
  const engine::Vec2 canvas = t.world().FindNode("Alerts")->GetComponent<engine::RectTransform>()->size();
  EXPECT_EQ(alert->uiOffset, canvas * 0.5f);
  EXPECT_TRUE(alert->image->enabled());
  const Vec3 at = alert->ownRectTransform->localPosition();
  EXPECT_NEAR(at.x, canvas.x / 2 - 0.4f * 72, 1e-3f);
  EXPECT_NEAR(at.y, 0, 1e-3f);
}

TEST_F(MarkerContent, TheBossTagOfTheSceneFollowsTheBoss) {
  BossTag& tag = BossTag::Instance();
  EXPECT_EQ(tag.node().name(), "Boss Tag");
  EXPECT_FALSE(tag.text->node().active());
  tag.Init(monster, {0, 8, 0});
  t.Step();
  EXPECT_TRUE(tag.text->node().active());
  EXPECT_TRUE(engine::NearlyEqual(tag.transform().position(), {0, 8, 20}));
}

}  // namespace
