// What the screen pool does beyond the world pool: copies under each item's canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/ui/UIPool.h"
#include "support/TestEngine.h"

namespace {

class UIPoolTest : public ::testing::Test {
 protected:
  // The missing-canvas line is written once per pool node and template in the process.
  UIPoolTest() { engine::Log::ForgetOnce(); }

  // The templates are declared before the engine and so destroyed after it; they belong to no
  // world themselves.
  std::shared_ptr<const engine::Node> lifeBar = std::make_shared<engine::Node>("LifeBar");
  std::shared_ptr<const engine::Node> alertIcon = std::make_shared<engine::Node>("GroupAlertIcon");
  testing_support::TestEngine t;
};

TEST_F(UIPoolTest, EachItemsCopiesGoUnderItsOwnCanvas) {
  engine::Node* bars = nullptr;
  engine::Node* icons = nullptr;
  UIPool* pool = nullptr;
  t.LoadScene([&](engine::World& w) {
    bars = &w.CreateNode("Bars");
    // This canvas is a child of another node, which shows that a target need not be at the root of
    // the scene.
    icons = &w.CreateNode("Icons", &w.CreateNode("Hud"));
    pool = &w.CreateNode("UIPool").AddComponent<UIPool>();
    pool->itemsToPool = {{lifeBar, bars, 2, true}, {alertIcon, icons, 1, true}};
  });
  // Each item's amount lands under its own canvas, two bars and one icon, although one pool serves
  // both.
  EXPECT_EQ(bars->childCount(), 2u);
  EXPECT_EQ(icons->childCount(), 1u);
  EXPECT_EQ(icons->child(0)->name(), "GroupAlertIcon");
  EXPECT_EQ(pool->ownTransform, &pool->transform());
}

TEST_F(UIPoolTest, HidingTheCanvasDoesNotFreeTheCopiesInUseOnIt) {
  engine::Node* canvas = nullptr;
  UIPool* pool = nullptr;
  t.LoadScene([&](engine::World& w) {
    canvas = &w.CreateNode("Canvas");
    pool = &w.CreateNode("UIPool").AddComponent<UIPool>();
    pool->itemsToPool = {{lifeBar, canvas, 2, false}};
  });
  engine::Node* inUse = pool->GetPooledObject("LifeBar");
  inUse->SetActive(true);
  // Hiding the canvas hides the copy as well, but the copy's own active flag stays set. The pool
  // has to go by that flag, or it would hand out the same bar twice.
  canvas->SetActive(false);
  engine::Node* next = pool->GetPooledObject("LifeBar");
  EXPECT_NE(next, inUse) << "one life bar would serve two enemies";
  ASSERT_NE(next, nullptr);
  next->SetActive(true);
  // Both copies are now in use under the hidden canvas and the item is fixed, so nothing is left.
  EXPECT_EQ(pool->GetPooledObject("LifeBar"), nullptr);
}

TEST_F(UIPoolTest, AnItemWithoutACanvasIsReportedOnceAndItsCopiesGoToTheRoot) {
  engine::Log::ClearCaptured();
  UIPool* pool = nullptr;
  t.LoadScene([&](engine::World& w) {
    pool = &w.CreateNode("UIPool").AddComponent<UIPool>();
    // The empty braces leave the canvas unset.
    pool->itemsToPool = {{lifeBar, {}, 3, true}};
  });
  ASSERT_EQ(pool->pooledObjects.size(), 3u);
  // The copies have no parent at all; they are not placed under the pool's own node.
  EXPECT_EQ(pool->pooledObjects[0].Get()->parent(), nullptr);
  int reports = 0;
  for (const auto& line : engine::Log::Captured())
    if (line.message.find("targetCanvas of 'LifeBar' is not set") != std::string::npos) ++reports;
  // Three copies lack a canvas, but the report is made once for their template.
  EXPECT_EQ(reports, 1);
}

}  // namespace
