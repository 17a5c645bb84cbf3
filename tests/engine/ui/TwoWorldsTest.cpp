// Two engines at once (a test and its fixture, a benchmark and a preview): each world keeps its own
// canvases, event systems and layout, and what happens in one never reaches the other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/draw/UiRenderer.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

namespace ui_test {
namespace {

using engine::Vec2;

engine::PointerState Touch(Vec2 at, bool pressed, bool released) {
  engine::PointerState p;
  p.id = 0;
  p.kind = engine::PointerKind::Touch;
  p.position = at;
  p.held = !released;
  p.pressedThisFrame = pressed;
  p.releasedThisFrame = released;
  return p;
}

// One engine's screen: a canvas with a full-screen panel that records its events, a stacked box
// with one row for the layout to place, and an event system.
struct Side {
  explicit Side(const std::string& tag, engine::Color colour) {
    engine::World& w = test.world();
    canvasNode = &w.CreateNode(tag + " canvas");
    canvasNode->AddComponent<engine::RectTransform>();
    canvas = &canvasNode->AddComponent<engine::Canvas>();
    auto& panelRect = Rect(w, tag + " panel", {800, 600}, canvasNode);
    panel = &panelRect.node().AddComponent<engine::Image>();
    panel->color = colour;
    panel->node().AddComponent<Recorder>(&log);
    auto& box = Rect(w, tag + " box", {300, 400}, canvasNode);
    box.node().AddComponent<engine::VerticalLayoutGroup>();
    row = &Rect(w, tag + " row", {100, 30}, &box.node());
    row->SetAnchoredPosition({-1000, -1000});  // far from where the group puts it
    events = &w.CreateNode(tag + " events").AddComponent<engine::EventSystem>();
  }
  static engine::RectTransform& Rect(engine::World& w, const std::string& name, Vec2 size,
                                     engine::Node* parent) {
    auto& rt = w.CreateNode(name, parent).AddComponent<engine::RectTransform>();
    rt.SetSizeDelta(size);
    return rt;
  }
  bool RowPlaced() const { return row->anchoredPosition().x > -1000; }

  testing_support::TestEngine test;
  engine::Node* canvasNode = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Image* panel = nullptr;
  engine::RectTransform* row = nullptr;
  engine::EventSystem* events = nullptr;
  std::vector<std::string> log;
};

class TwoWorlds : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::Reset();
    engine::Screen::SetSize(800, 600);
    first = std::make_unique<Side>("First", engine::Color{1, 0, 0, 1});
    second = std::make_unique<Side>("Second", engine::Color{0, 0, 1, 1});  // the current engine
  }
  void TearDown() override {
    second.reset();  // newest engine first, as engines nest
    first.reset();
    engine::Screen::Reset();
  }
  static void Tap(Side& side, Vec2 at) {
    side.events->Process(std::vector{Touch(at, true, false)});
    side.events->Process(std::vector{Touch(at, false, true)});
    side.events->Process({});
  }

  std::unique_ptr<Side> first, second;
};

TEST_F(TwoWorlds, EachWorldListsOnlyItsOwnCanvasesAndEventSystems) {
  EXPECT_EQ(engine::Canvas::ActiveRootCanvases(first->test.world()), std::vector{first->canvas});
  EXPECT_EQ(engine::Canvas::ActiveRootCanvases(second->test.world()), std::vector{second->canvas});
  EXPECT_EQ(engine::EventSystem::current(first->test.world()), first->events);
  EXPECT_EQ(engine::EventSystem::current(second->test.world()), second->events);
  EXPECT_EQ(engine::EventSystem::current(), second->events) << "the newest engine is the current one";
  // A world without any UI has none, rather than another world's.
  testing_support::TestEngine bare;
  EXPECT_TRUE(engine::Canvas::ActiveRootCanvases(bare.world()).empty());
  EXPECT_EQ(engine::EventSystem::current(), nullptr);
}

TEST_F(TwoWorlds, PointersInOneWorldNeverReachTheOthersElements) {
  // Both panels cover the same pixels; each event system hits only the one in its own world.
  std::vector<engine::RaycastResult> hits;
  first->events->RaycastAll({400, 300}, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits.front().node.Get(), &first->panel->node());

  Tap(*first, {400, 300});
  const std::vector<std::string> tap = {"panel:enter", "panel:down", "panel:up", "panel:click", "panel:exit"};
  auto named = [&](const std::string& tag) {
    std::vector<std::string> out;
    for (const auto& e : tap) out.push_back(tag + " " + e);
    return out;
  };
  EXPECT_EQ(first->log, named("First"));
  EXPECT_TRUE(second->log.empty());
  Tap(*second, {400, 300});
  EXPECT_EQ(second->log, named("Second"));
  EXPECT_EQ(first->log, named("First")) << "the second tap stayed in the second world";
}

TEST_F(TwoWorlds, LayoutAndDrawingCoverOneWorldOnly) {
  engine::UiTree::UpdateLayout(first->test.world());
  EXPECT_TRUE(first->RowPlaced());
  EXPECT_FALSE(second->RowPlaced());
  engine::UiTree::UpdateLayout();  // the current engine's world
  EXPECT_TRUE(second->RowPlaced());

  // One panel quad per world, in that world's colour (the box and its row draw nothing).
  struct Case {
    Side* side;
    engine::Color colour;
  };
  for (const Case& c : {Case{first.get(), {1, 0, 0, 1}}, Case{second.get(), {0, 0, 1, 1}}}) {
    engine::UiDrawList list;
    engine::BuildUiDrawList(c.side->test.world(), list);
    ASSERT_EQ(list.vertices.size(), 4u) << c.side->canvasNode->name();
    for (const auto& v : list.vertices) EXPECT_EQ(v.color, c.colour) << c.side->canvasNode->name();
  }
  engine::UiDrawList current;
  engine::BuildUiDrawList(current);
  ASSERT_EQ(current.vertices.size(), 4u);
  EXPECT_EQ(current.vertices.front().color, (engine::Color{0, 0, 1, 1}));
}

TEST_F(TwoWorlds, AnEngineGoneTakesItsUiWithItAndLeavesTheOtherWorking) {
  second.reset();
  EXPECT_EQ(engine::EventSystem::current(), first->events) << "the first engine is current again";
  Tap(*first, {400, 300});
  EXPECT_EQ(first->log.size(), 5u);
  // A new engine starts with no UI, not with the ghosts of the one before.
  testing_support::TestEngine next;
  EXPECT_EQ(engine::EventSystem::current(), nullptr);
  EXPECT_TRUE(engine::Canvas::ActiveRootCanvases(next.world()).empty());
  engine::UiDrawList list;
  engine::BuildUiDrawList(list);
  EXPECT_TRUE(list.vertices.empty());
}

TEST(UiWithoutEngine, StaticEntryPointsDoNothingWhenNoEngineRuns) {
  ASSERT_FALSE(engine::Engine::HasCurrent());
  engine::UiTree::UpdateLayout();
  engine::UiDrawList list;
  list.vertices.push_back({});
  engine::BuildUiDrawList(list);
  EXPECT_TRUE(list.vertices.empty()) << "the list is still cleared";
  EXPECT_EQ(engine::EventSystem::current(), nullptr);
}

TEST(UiAtExitDeathTest, AnEngineDestroyedDuringStaticTeardownTakesItsCanvasesWithIt) {
  // An engine owned by a static ends during exit, after statics made later than it have gone;
  // its canvases and event systems leave lists that its own world owns.
  EXPECT_EXIT(
      {
        static testing_support::TestEngine leftover;
        engine::Screen::SetSize(800, 600);
        engine::Node& canvas = leftover.world().CreateNode("Canvas");
        canvas.AddComponent<engine::Canvas>();
        leftover.world().CreateNode("Panel", &canvas).AddComponent<engine::Image>();
        auto& events = leftover.world().CreateNode("Events").AddComponent<engine::EventSystem>();
        events.Process(std::vector{Touch({400, 300}, true, false)});
        engine::UiDrawList list;
        engine::BuildUiDrawList(list);
        std::exit(list.vertices.size() == 4 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ui_test
