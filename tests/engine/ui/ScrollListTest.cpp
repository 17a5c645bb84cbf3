// A scroll list as the console's pages build it: a masked viewport, a fitted column of rows with
// buttons and a slider, moved by fingers, the wheel and inertia.
#include <cmath>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/graphics/RectMask.h"
#include "engine/ui/layout/FitToContent.h"
#include "engine/ui/layout/LayoutPass.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollList.h"
#include "engine/ui/widgets/Slider.h"
#include "support/LogCapture.h"

namespace ui_test {
namespace {

using engine::InputEvent;
using engine::ScrollList;
using engine::Vec2;

// Viewport 200 × 300 in the middle of the 800 × 600 screen (x 300..500, y 150..450); twenty
// rows of 50 make a content of 1000, so 700 is hidden.
class ScrollListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Input::Instance().Reset();
    input = engine::InstallInput(test.engine);
    auto& view = Panel("View", {0, 0}, {200, 300});
    viewNode = &view.node();
    viewNode->AddComponent<engine::RectMask>();
    scroll = &viewNode->AddComponent<ScrollList>();
    content = &Rect("Content", {0, 0}, {0, 0}, viewNode, {0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    content->node().AddComponent<engine::VerticalLayoutGroup>();
    content->node().AddComponent<engine::FitToContent>().verticalFit =
        engine::FitToContent::FitMode::PreferredSize;
    for (int i = 0; i < 20; ++i) {
      auto& row = Panel("Row" + std::to_string(i), {0, 0}, {200, 50}, &content->node());
      auto& button = row.node().AddComponent<engine::Button>();
      button.onClick.Add([this, i] { clicks.push_back(i); });
      rows.push_back(&row.node());
    }
    scroll->content = content;
    scroll->onValueChanged.Add([this](Vec2 p) { changes.push_back(p); });
    engine::LayoutPass::RebuildNow(*view.node().GetComponent<engine::RectTransform>());
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    engine::Input::Instance().Reset();
    UiTest::TearDown();
  }
  float Y() const { return content->anchoredPosition().y; }
  // A finger pressed at from, moved by steps, released where it ends; direct event frames.
  void Swipe(Vec2 from, std::vector<Vec2> steps, int id = 1) {
    Frame({Pointer(id, from, true, true)});
    Vec2 at = from;
    for (Vec2 s : steps) Frame({Pointer(id, at = at + s, true)});
    Frame({Pointer(id, at, false, false, true)});
    Frame({});
  }
  void Send(InputEvent::Type type, Vec2 at, engine::PointerKind kind = engine::PointerKind::Touch) {
    InputEvent e;
    e.type = type;
    e.pointerId = kind == engine::PointerKind::Mouse ? engine::kMousePointerId : 3;
    e.kind = kind;
    e.position = at;
    engine::Input::Instance().Inject(e);
  }

  engine::Subscription input;
  engine::Node* viewNode = nullptr;
  ScrollList* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  std::vector<engine::Node*> rows;
  std::vector<int> clicks;
  std::vector<Vec2> changes;
};

TEST_F(ScrollListTest, TapsClickRowsAndDragsScrollPastTheThreshold) {
  ASSERT_EQ(content->size().y, 1000);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  Swipe({400, 425}, {{0, 4}, {3, 2}});  // a shaky tap under the 10-pixel threshold
  EXPECT_EQ(clicks, std::vector<int>{0});
  EXPECT_EQ(Y(), 0);

  Swipe({400, 425}, {{0, 30}, {0, 30}, {0, 40}});  // upwards: later rows come into view
  EXPECT_EQ(Y(), 100);                             // the finger's whole travel, threshold included
  EXPECT_EQ(clicks, std::vector<int>{0});          // the drag took the press: no click
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 100.0f / 700, 1e-5f);
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back().y, 1 - 100.0f / 700, 1e-5f);
  // Row 2 (150..200 in the content) now sits at the top of the view.
  Swipe({400, 445}, {});
  EXPECT_EQ(clicks, (std::vector<int>{0, 2}));
  // A row scrolled out above the mask cannot be pressed through the screen space it covers.
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll({400, 470}, hits);
  EXPECT_TRUE(hits.empty());
}

TEST_F(ScrollListTest, ASecondFingerDoesNotTakeTheListOver) {
  Frame({Pointer(1, {400, 200}, true, true)});
  Frame({Pointer(1, {400, 250}, true)});
  Frame({Pointer(1, {400, 250}, true), Pointer(2, {350, 300}, true, true)});
  Frame({Pointer(1, {400, 260}, true), Pointer(2, {350, 400}, true)});  // the second pulls 100
  EXPECT_EQ(Y(), 60);
  Frame({Pointer(1, {400, 260}, true), Pointer(2, {350, 400}, false, false, true)});
  EXPECT_TRUE(scroll->dragging());  // the second finger's release does not end the first's drag
  Frame({Pointer(1, {400, 280}, true)});
  EXPECT_EQ(Y(), 80);
  Frame({Pointer(1, {400, 280}, false, false, true)});
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollListTest, ASliderInARowKeepsItsDrag) {
  auto& bar = Panel("Volume", {0, 0}, {160, 30}, rows[1]);
  auto& slider = bar.node().AddComponent<engine::Slider>();
  engine::LayoutPass::RebuildNow(*content);
  // Row 1 spans y 350..400; the bar x 320..480. Press at its left end and drag right and upwards.
  Swipe({320, 375}, {{40, 20}, {40, 20}, {40, 0}});
  EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
  EXPECT_EQ(Y(), 0);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollListTest, ClampedStopsAtBothEnds) {
  scroll->movementType = ScrollList::MovementType::Clamped;
  Swipe({400, 300}, {{0, -50}, {0, -50}});  // pulling the top down
  EXPECT_EQ(Y(), 0);
  Swipe({400, 160}, {{0, 100}, {0, 200}, {0, 180}, {0, 200}, {0, 200}, {0, 150}});  // 1030 upwards
  EXPECT_EQ(Y(), 700);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  Frame({Pointer(engine::kMousePointerId, {400, 300}, false, false, false, engine::PointerKind::Mouse)});
  events->ProcessScroll({0, -5});  // further down: nothing more to show
  EXPECT_EQ(Y(), 700);
  events->ProcessScroll({0, 2});  // two lines up at 20 pixels a line
  EXPECT_EQ(Y(), 660);
}

TEST_F(ScrollListTest, ElasticPullsPastAnEndAndSpringsBack) {
  Swipe({400, 200}, {{0, -100}, {0, -100}});  // 200 past the top
  float pulled = -Y();
  EXPECT_GT(pulled, 20);
  EXPECT_LT(pulled, 200);  // resists
  test.Frames(60);         // one second of frames
  EXPECT_NEAR(Y(), 0, 0.5f);
  EXPECT_EQ(scroll->velocity(), (Vec2{}));
}

TEST_F(ScrollListTest, ADragDroppedByTheEventSystemLetsGoOfTheList) {
  Frame({Pointer(1, {400, 200}, true, true)});
  Frame({Pointer(1, {400, 120}, true)});  // pulled 80 past the top
  ASSERT_TRUE(scroll->dragging());
  events->SetEnabled(false);  // forgets the finger without an end-of-drag
  test.Frames(60);
  EXPECT_FALSE(scroll->dragging());
  EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollListTest, WheelAndInertiaRunInUnscaledTime) {
  engine::Time::SetTimeScale(0);  // the console pauses the game; its lists still move
  Send(InputEvent::Type::PointerMove, {400, 300}, engine::PointerKind::Mouse);
  InputEvent wheel;
  wheel.type = InputEvent::Type::MouseWheel;
  wheel.wheel = {0, -3};
  engine::Input::Instance().Inject(wheel);
  test.Step();
  EXPECT_EQ(Y(), 60);
  Send(InputEvent::Type::PointerMove, {700, 300}, engine::PointerKind::Mouse);  // away from the list

  // A flick: 20 pixels a frame upwards, then let go.
  Send(InputEvent::Type::PointerDown, {400, 200});
  test.Step();
  for (int i = 1; i <= 6; ++i) {
    Send(InputEvent::Type::PointerMove, {400, 200.0f + 20 * i});
    test.Step();
  }
  float released = Y();
  EXPECT_EQ(released, 60 + 120);
  EXPECT_GT(scroll->velocity().y, 300);  // about 1200 units/s, smoothed
  Send(InputEvent::Type::PointerUp, {400, 320});
  test.Step();
  float first = Y() - released;
  test.Step();
  float second = Y() - released - first;
  EXPECT_GT(first, 0);
  EXPECT_LT(second, first);  // slowing down
  test.Frames(300);
  EXPECT_EQ(scroll->velocity(), (Vec2{}));
  EXPECT_LE(Y(), 700 + 0.5f);  // coasting into the end springs back inside

  scroll->inertia = false;
  float before = Y();
  Send(InputEvent::Type::PointerDown, {400, 300});
  test.Step();
  for (int i = 1; i <= 4; ++i) {
    Send(InputEvent::Type::PointerMove, {400, 300.0f - 20 * i});
    test.Step();
  }
  Send(InputEvent::Type::PointerUp, {400, 220});
  test.Frames(3);
  EXPECT_NEAR(Y(), before - 80, 1e-3f);  // stops where the finger let go
}

TEST_F(ScrollListTest, NormalizedPositionRoundTrips) {
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    scroll->SetVerticalNormalizedPosition(t);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), t, 1e-5f);
    EXPECT_NEAR(Y(), (1 - t) * 700, 1e-3f);
  }
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back().y, 1, 1e-5f);
  scroll->SetVerticalNormalizedPosition(7);  // clamped to the bottom end... of the range
  EXPECT_NEAR(Y(), 0, 1e-3f);
  scroll->SetVerticalNormalizedPosition(-1);
  EXPECT_NEAR(Y(), 700, 1e-3f);
  {
    testing_support::LogCapture log(engine::LogLevel::Warning, true);
    scroll->SetVerticalNormalizedPosition(std::nanf(""));
    EXPECT_NEAR(Y(), 700, 1e-3f);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("ScrollList on 'View': a normalized vertical position of nan"),
              std::string::npos)
        << log.lines[0];
  }
  scroll->SetHorizontalNormalizedPosition(0.5f);  // as wide as the view: nothing to move
  EXPECT_EQ(content->anchoredPosition().x, 0);
}

TEST_F(ScrollListTest, AHorizontalStripScrollsSideways) {
  for (auto* row : rows) row->SetActive(false);
  content->node().GetComponent<engine::FitToContent>()->SetEnabled(false);
  content->SetAnchorMin({0, 0.5f});
  content->SetAnchorMax({0, 0.5f});
  content->SetPivot({0, 0.5f});
  content->SetSizeDelta({600, 300});
  content->SetAnchoredPosition({0, 0});
  content->node().AddComponent<engine::Image>();
  scroll->horizontal = true;
  scroll->vertical = false;
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);  // left edge shown
  Swipe({450, 300}, {{-60, 30}, {-40, -50}});                  // leftwards; the vertical part is ignored
  EXPECT_EQ(content->anchoredPosition(), (Vec2{-100, 0}));
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-5f);
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_NEAR(content->anchoredPosition().x, -400, 1e-3f);
  Frame({Pointer(engine::kMousePointerId, {400, 300}, false, false, false, engine::PointerKind::Mouse)});
  events->ProcessScroll({0, 1});  // a wheel turned up goes back towards the start
  EXPECT_NEAR(content->anchoredPosition().x, -380, 1e-3f);
  events->ProcessScroll({2, 0});  // a sideways swipe to the right goes on towards the end
  EXPECT_NEAR(content->anchoredPosition().x, -420, 1e-3f);
  test.Frames(60);  // elastic: back inside
  EXPECT_NEAR(content->anchoredPosition().x, -400, 0.5f);
}

TEST_F(ScrollListTest, ContentShrinkingUnderAScrolledViewComesBackInside) {
  for (auto type : {ScrollList::MovementType::Clamped, ScrollList::MovementType::Elastic}) {
    SCOPED_TRACE(type == ScrollList::MovementType::Clamped ? "clamped" : "elastic");
    for (auto* row : rows) row->SetActive(true);
    scroll->movementType = type;
    test.Step();
    scroll->SetVerticalNormalizedPosition(0);  // at the bottom: 700
    ASSERT_NEAR(Y(), 700, 1e-3f);
    for (int i = 8; i < 20; ++i) rows[i]->SetActive(false);  // a header folds: 400 left
    changes.clear();
    test.Step();
    if (type == ScrollList::MovementType::Clamped) {
      EXPECT_NEAR(Y(), 100, 1e-3f);
    }
    test.Frames(60);
    EXPECT_NEAR(Y(), 100, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f);
    EXPECT_FALSE(changes.empty());
    for (int i = 2; i < 8; ++i) rows[i]->SetActive(false);  // now shorter than the view
    test.Frames(60);
    EXPECT_NEAR(Y(), 0, 0.5f);  // rests at the top
  }
}

}  // namespace
}  // namespace ui_test
