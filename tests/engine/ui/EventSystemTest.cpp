// Pointer events as a player produces them: what is hit, who receives presses, clicks and drags,
// with overlapping and disabled elements, several fingers and pointers that vanish.
#include "UiFixture.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"

namespace ui_test {
namespace {

using engine::Vec2;

// Feeds the event system made-up pointer frames and checks who hears what. The tests place panels
// on the 800 x 600 screen, and most hang Recorders on them that append "Name:event" to one log,
// then send pointers through Frame or Tap and compare the log with the expected order. A pointer
// keeps its state under its id from frame to frame, so a press, its moves and its release have to
// be fed in that order. The raycast tests use no pointers: they compare the names of the hits, and
// a hit without a node shows as "?".
std::vector<std::string> Names(const std::vector<engine::RaycastResult>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(h.node ? h.node->name() : "?");
  return out;
}

// Back spans x 300 to 500 and Front 350 to 550, both y 200 to 400, so x 420 hits both panels, 320
// only Back and 540 only Front.
class Raycasts : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    back = &Panel("Back", {0, 0}, {200, 200});
    front = &Panel("Front", {50, 0}, {200, 200});  // later sibling: drawn above Back
  }
  std::vector<std::string> At(Vec2 p) {
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(p, hits);
    return Names(hits);
  }
  engine::Image* back = nullptr;
  engine::Image* front = nullptr;
};

TEST_F(Raycasts, ReturnEveryTargetUnderThePointTopmostFirst) {
  using V = std::vector<std::string>;
  EXPECT_EQ(At({420, 300}), (V{"Front", "Back"}));
  EXPECT_EQ(At({320, 300}), (V{"Back"}));
  EXPECT_EQ(At({540, 300}), (V{"Front"}));
  EXPECT_EQ(At({10, 10}), V{});

  // Each way of dropping out of the raycast is undone before the next is tried, so an expectation
  // depends on one cause at a time.
  front->raycastTarget = false;
  EXPECT_EQ(At({420, 300}), (V{"Back"}));
  front->raycastTarget = true;
  front->SetEnabled(false);
  EXPECT_EQ(At({420, 300}), (V{"Back"}));
  front->SetEnabled(true);
  back->node().SetActive(false);
  EXPECT_EQ(At({420, 300}), (V{"Front"}));
  back->node().SetActive(true);

  // A canvas with a higher sort order is on top even though it was made later in the tree order.
  engine::Node& overlayNode = world().CreateNode("Overlay");
  overlayNode.AddComponent<engine::RectTransform>();
  auto& overlay = overlayNode.AddComponent<engine::Canvas>();
  overlay.sortOrder = -1;
  // It covers the whole screen, so only the sort order decides its rank: -1 puts it under both
  // panels, 5 above them.
  Panel("LiveDebug", {0, 0}, {800, 600}, &overlayNode);
  EXPECT_EQ(At({420, 300}), (V{"Front", "Back", "LiveDebug"}));
  overlay.sortOrder = 5;
  EXPECT_EQ(At({420, 300}), (V{"LiveDebug", "Front", "Back"}));
}

TEST_F(UiTest, PressAndClickBubbleToTheFirstHandlerAndStayWithThePressedElement) {
  std::vector<std::string> log;
  auto& button = Panel("Button", {0, 0}, {200, 100});
  button.node().AddComponent<Recorder>(&log);
  // The label lies over the button's centre and has no handler of its own, so the tap has to
  // travel up to the button's Recorder.
  auto& label = Rect("Label", {0, 0}, {180, 80}, &button.node()).node().AddComponent<engine::Text>();
  label.text = "BUY";
  auto& other = Panel("Other", {0, 200}, {200, 100});
  other.node().AddComponent<Recorder>(&log);

  Tap({400, 300});
  EXPECT_EQ(log, (std::vector<std::string>{"Button:enter", "Button:down", "Button:up", "Button:click",
                                           "Button:exit"}));

  // Released over another element: the pressed one hears the release, nobody gets a click.
  log.clear();
  Frame({Pointer(0, {400, 300}, true, true)});
  // (400, 500) is the centre of Other, yet Other logs nothing, not even an enter, because the
  // finger arrives there in the same frame as it lifts.
  Frame({Pointer(0, {400, 500}, false, false, true)});
  EXPECT_EQ(log, (std::vector<std::string>{"Button:enter", "Button:down", "Button:up", "Button:exit"}));
}

TEST_F(UiTest, ButtonsClickOnlyWhileInteractable) {
  auto& image = Panel("Buy", {0, 0}, {200, 100});
  auto& button = image.node().AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });
  Tap({400, 300});
  EXPECT_EQ(clicks, 1);
  // The second tap must add nothing, so the running count stays at 1.
  button.interactable = false;
  Tap({400, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ADragThatLeavesItsElementKeepsGoingToIt) {
  std::vector<std::string> log;
  auto& pad = Panel("Pad", {0, 0}, {100, 100});
  auto& rec = pad.node().AddComponent<Recorder>(&log);
  Frame({Pointer(0, {400, 300}, true, true)});
  Frame({Pointer(0, {405, 300}, true)});  // below the 10-pixel threshold
  EXPECT_EQ(log, (std::vector<std::string>{"Pad:enter", "Pad:down"}));
  // At 200 pixels from the press this single frame yields three events: the exit, the begindrag
  // and the first drag.
  Frame({Pointer(0, {600, 300}, true)});  // far outside the pad
  Frame({Pointer(0, {650, 320}, true)});
  // Looked up while the finger is still down, as a pointer that has gone is no longer found.
  const engine::PointerEventData* data = events->FindPointer(0);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->dragging);
  EXPECT_EQ(data->draggedNode.Get(), &pad.node());
  EXPECT_EQ(data->pressPosition, (Vec2{400, 300}));
  // Measured from the previous frame, not from the press: 650 - 600 and 320 - 300.
  EXPECT_EQ(data->delta, (Vec2{50, 20}));
  EXPECT_EQ(data->pressCamera, nullptr);
  Frame({Pointer(0, {650, 320}, false, false, true)});
  EXPECT_EQ(log, (std::vector<std::string>{"Pad:enter", "Pad:down", "Pad:exit", "Pad:begindrag", "Pad:drag",
                                           "Pad:drag", "Pad:up", "Pad:enddrag"}));
  // One id for each of the eight events logged above, all from finger 0.
  EXPECT_EQ(rec.pointerIds, std::vector<int>(8, 0));
}

TEST_F(UiTest, ThresholdComesFromTheEventSystem) {
  std::vector<std::string> log;
  Panel("Pad", {0, 0}, {100, 100}).node().AddComponent<Recorder>(&log);
  events->pixelDragThreshold = 30;
  Frame({Pointer(0, {400, 300}, true, true)});
  Frame({Pointer(0, {425, 300}, true)});
  EXPECT_FALSE(events->FindPointer(0)->dragging);
  // Exactly 30 pixels from the press already counts as a drag, so the threshold is inclusive; the
  // 25 pixels before it were too few.
  Frame({Pointer(0, {430, 300}, true)});
  EXPECT_TRUE(events->FindPointer(0)->dragging);
}

// Handles drags but neither presses nor clicks, so a press on a child can belong to the child
// while its drag belongs to this parent. Only OnDrag is counted.
struct Scroller : engine::Component,
                  engine::IBeginDragHandler,
                  engine::IDragHandler,
                  engine::IEndDragHandler {
  SPINFORGE_COMPONENT(Scroller)
  int drags = 0;
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData&) override { ++drags; }
  void OnEndDrag(engine::PointerEventData&) override {}
};

TEST_F(UiTest, DraggingAParentFromAChildCancelsTheChildsClick) {
  auto& list = Panel("List", {0, 0}, {300, 300});
  auto& scroller = list.node().AddComponent<Scroller>();
  auto& item = Panel("Item", {0, 0}, {100, 50}, &list.node());
  auto& button = item.node().AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });
  Frame({Pointer(0, {400, 300}, true, true)});
  // The press and the drag look for their handlers separately: the button on Item takes the press,
  // and the search for a drag handler goes on up to List.
  EXPECT_EQ(events->FindPointer(0)->pressedNode.Get(), &item.node());
  EXPECT_EQ(events->FindPointer(0)->draggedNode.Get(), &list.node());
  Frame({Pointer(0, {400, 315}, true)});  // still over the button, but past the threshold
  // Item reaches up to y 325, so the finger has not left it; it is the start of List's drag that
  // clears the pressed node and with it the click.
  EXPECT_EQ(events->FindPointer(0)->pressedNode.Get(), nullptr);
  Frame({Pointer(0, {400, 315}, false, false, true)});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(scroller.drags, 1);
  Tap({400, 300});  // a plain tap still clicks
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TwoFingersAreFollowedSeparately) {
  std::vector<std::string> log;
  auto& left = Panel("Left", {-200, 0}, {100, 100});
  auto& l = left.node().AddComponent<Recorder>(&log);
  auto& right = Panel("Right", {200, 0}, {100, 100});
  auto& r = right.node().AddComponent<Recorder>(&log);
  // The fingers start at the centres of the two panels in the same frame, so only their ids keep
  // them apart.
  Frame({Pointer(0, {200, 300}, true, true), Pointer(1, {600, 300}, true, true)});
  Frame({Pointer(0, {200, 300}, true), Pointer(1, {600, 300}, false, false, true)});
  EXPECT_EQ(r.pointerIds, (std::vector<int>{1, 1, 1, 1, 1}));  // enter, down, up, click, exit
  EXPECT_EQ(l.pointerIds, (std::vector<int>{0, 0}));           // enter, down
  // Finger 1 is absent here, but it was released in the frame before and must not be released
  // again.
  Frame({Pointer(0, {200, 300}, false, false, true)});
  EXPECT_EQ(log.back(), "Left:exit");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Left:click"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Right:click"), 1);
}

TEST_F(UiTest, APointerThatVanishesIsReleasedWithoutAClick) {
  std::vector<std::string> log;
  Panel("Pad", {0, 0}, {100, 100}).node().AddComponent<Recorder>(&log);
  Frame({Pointer(0, {400, 300}, true, true)});
  // 20 pixels is enough to start a drag and still inside the pad, so the exit comes only when the
  // pointer vanishes.
  Frame({Pointer(0, {420, 300}, true)});
  Frame({});
  EXPECT_EQ(log, (std::vector<std::string>{"Pad:enter", "Pad:down", "Pad:begindrag", "Pad:drag", "Pad:up",
                                           "Pad:enddrag", "Pad:exit"}));
  EXPECT_EQ(events->FindPointer(0), nullptr);
}

// A is centred on x 300 and B on 500, both inside Bar. Moving from A to B leaves Bar entered, so
// Bar logs one enter and one exit, and a child logs its own before its parent does.
TEST_F(UiTest, TheMouseHoversAndEnterExitFollowTheTree) {
  std::vector<std::string> log;
  auto& bar = Panel("Bar", {0, 0}, {400, 100});
  bar.node().AddComponent<Recorder>(&log);
  Panel("A", {-100, 0}, {100, 100}, &bar.node()).node().AddComponent<Recorder>(&log);
  Panel("B", {100, 0}, {100, 100}, &bar.node()).node().AddComponent<Recorder>(&log);
  auto mouse = [](Vec2 p) {
    return Pointer(engine::kMousePointerId, p, false, false, false, engine::PointerKind::Mouse);
  };
  Frame({mouse({300, 300})});
  Frame({mouse({500, 300})});
  Frame({mouse({10, 10})});
  EXPECT_EQ(log,
            (std::vector<std::string>{"A:enter", "Bar:enter", "A:exit", "B:enter", "B:exit", "Bar:exit"}));
  EXPECT_FALSE(events->IsPointerOverNode());
  Frame({mouse({500, 300})});
  EXPECT_TRUE(events->IsPointerOverNode());
}

TEST_F(UiTest, AHandlerThatThrowsIsLoggedAndTheRestGoesOn) {
  // Sits on the same node as the Recorder and is added first, so the press meets a throwing
  // handler and must still end in a click.
  struct Thrower : engine::Component, engine::IPointerDownHandler {
    SPINFORGE_COMPONENT(Thrower)
    void OnPointerDown(engine::PointerEventData&) override { throw std::runtime_error("boom"); }
  };
  std::vector<std::string> log;
  auto& pad = Panel("Pad", {0, 0}, {100, 100});
  pad.node().AddComponent<Thrower>();
  pad.node().AddComponent<Recorder>(&log);
  Tap({400, 300});
  EXPECT_EQ(std::count(log.begin(), log.end(), "Pad:click"), 1);
}

}  // namespace
}  // namespace ui_test
