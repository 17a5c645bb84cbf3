// The screen a notched phone reports, a panel fitted to its safe area, and flow layout rows.
#include "UiFixture.h"
#include "engine/ui/layout/FlowLayoutGroup.h"
#include "engine/ui/layout/LayoutPass.h"

namespace ui_test {
namespace {

using engine::Screen;
using engine::UiRect;
using engine::Vec2;

TEST_F(UiTest, ANotchedPhoneInPortrait) {
  int changes = 0;
  auto keep = Screen::AddChangeListener([&] { ++changes; });
  Screen::SetSize(1170, 2532);
  Screen::SetDpi(460);
  Screen::SetSafeArea({0, 102, 1170, 2532 - 141 - 102});
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(Screen::orientation(), engine::ScreenOrientation::Portrait);
  UiRect safe = Screen::safeArea();
  float topMargin = static_cast<float>(Screen::height()) - safe.height - safe.y;
  EXPECT_EQ(safe.y, 102);
  EXPECT_EQ(topMargin, 141);

  // A panel fitted the way the console fits its root: bottom offset = safe y, top = −top margin.
  auto& panel = Rect("Panel", {}, {});
  panel.SetAnchorMin({0, 0});
  panel.SetAnchorMax({1, 1});
  panel.SetOffsetMin({panel.offsetMin().x, safe.y});
  panel.SetOffsetMax({panel.offsetMax().x, -topMargin});
  engine::LayoutPass::RebuildNow(panel);
  auto c = panel.worldCorners();
  EXPECT_NEAR(c[0].y, 102, 1e-2f);
  EXPECT_NEAR(c[2].y, 2532 - 141, 1e-2f);

  Screen::SetSize(2532, 1170);
  EXPECT_EQ(Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  Screen::SetOrientation(engine::ScreenOrientation::LandscapeRight);
  EXPECT_EQ(Screen::orientation(), engine::ScreenOrientation::LandscapeRight);
  keep.Reset();
  Screen::SetDpi(100);
  EXPECT_EQ(changes, 5);
}

TEST_F(UiTest, BadScreenValuesAreCorrected) {
  Screen::SetSize(0, -5);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
  Screen::SetSize(1000, 500);
  Screen::SetSafeArea({-10, 0, 2000, 400});
  EXPECT_EQ(Screen::safeArea(), (UiRect{0, 0, 1000, 400}));
  Screen::SetSize(800, 300);  // shrinking the screen keeps the safe area inside it
  EXPECT_EQ(Screen::safeArea(), (UiRect{0, 0, 800, 300}));
  Screen::SetSafeArea({2000, 2000, 10, 10});  // entirely outside: the whole screen is safe
  EXPECT_EQ(Screen::safeArea(), (UiRect{0, 0, 800, 300}));
  Screen::SetDpi(-3);
  EXPECT_EQ(Screen::dpi(), 0);
}

class Flow : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    box = &Rect("Box", {0, 0}, {300, 400});
    box->SetPivot({0, 1});
    box->SetAnchorMin({0, 1});
    box->SetAnchorMax({0, 1});
    box->SetAnchoredPosition({0, 0});  // upper-left corner of the screen: (0, 600)
    group = &box->node().AddComponent<engine::FlowLayoutGroup>();
  }
  engine::RectTransform& Child(Vec2 size) {
    return Rect("Item" + std::to_string(box->node().childCount()), {0, 0}, size, &box->node());
  }
  Vec2 TopLeft(const engine::RectTransform& rt) {
    auto c = rt.worldCorners();
    return {c[1].x, 600 - c[1].y};  // from the screen's top-left, y down, to read like a page
  }
  engine::RectTransform* box = nullptr;
  engine::FlowLayoutGroup* group = nullptr;
};

TEST_F(Flow, RowsWrapToTheWidthWithPaddingAndSpacing) {
  group->padding = {10, 10, 60, 0};
  group->spacing = {5, 8};
  auto& a = Child({100, 30});
  auto& b = Child({100, 40});
  auto& c = Child({100, 30});  // 10 + 100 + 5 + 100 + 5 + 100 = 320 > 290: next row
  auto& d = Child({280, 20});
  Child({50, 50}).node().SetActive(false);  // hidden children take no room
  engine::LayoutPass::RebuildNow(*box);
  EXPECT_EQ(TopLeft(a), (Vec2{10, 60}));
  EXPECT_EQ(TopLeft(b), (Vec2{115, 60}));
  EXPECT_EQ(TopLeft(c), (Vec2{10, 60 + 40 + 8}));
  EXPECT_EQ(TopLeft(d), (Vec2{10, 60 + 40 + 8 + 30 + 8}));
  EXPECT_EQ(group->rowCount(), 3);
  EXPECT_EQ(group->contentHeight(), 60 + 40 + 8 + 30 + 8 + 20);
  // The console folds a group by changing its top inset: the rows move with it.
  group->padding.top = 0;
  engine::LayoutPass::RebuildNow(*box);
  EXPECT_EQ(TopLeft(a), (Vec2{10, 0}));
}

TEST_F(Flow, AlignmentAndFittingTheHeight) {
  group->childAlignment = engine::TextAnchor::UpperCenter;
  auto& a = Child({100, 30});
  auto& b = Child({50, 10});
  engine::LayoutPass::RebuildNow(*box);
  EXPECT_EQ(TopLeft(a), (Vec2{75, 0}));
  EXPECT_EQ(TopLeft(b), (Vec2{175, 0}));
  group->childAlignment = engine::TextAnchor::MiddleLeft;
  engine::LayoutPass::RebuildNow(*box);
  EXPECT_EQ(TopLeft(a), (Vec2{0, 185}));
  EXPECT_EQ(TopLeft(b), (Vec2{100, 195}));  // centred in its row too
  group->fitHeightToContent = true;
  engine::LayoutPass::RebuildNow(*box);
  EXPECT_EQ(box->size().y, 30);
}

TEST_F(Flow, TheFrameRebuildsLayoutsBeforeDrawingAndPointers) {
  auto& a = Child({100, 30});
  std::vector<engine::RaycastResult> hits;
  a.node().AddComponent<engine::Image>();
  events->RaycastAll({50, 590}, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].node.Get(), &a.node());
}

}  // namespace
}  // namespace ui_test
