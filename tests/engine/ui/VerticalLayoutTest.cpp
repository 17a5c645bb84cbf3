// Stacked lists: the vertical layout group's placement rules, and content fitted to its rows or
// its text, as the console's pages and foldable groups use them.
#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/FitToContent.h"
#include "engine/ui/layout/LayoutPass.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "support/LogCapture.h"

namespace ui_test {
namespace {

using engine::FitToContent;
using engine::TextAnchor;
using engine::Vec2;

// Puts a 300 by 400 box with a vertical group in the screen's upper-left corner, so the page
// coordinates from TopLeft are also distances from the box's own corner.
class Stack : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    box = &Rect("Box", {0, 0}, {300, 400}, nullptr, {0, 1});
    box->SetPivot({0, 1});
    // Set after the pivot, so the corner ends up at zero whatever the pivot change did to the
    // position.
    box->SetAnchoredPosition({0, 0});  // upper-left corner of the screen
    group = &box->node().AddComponent<engine::VerticalLayoutGroup>();
  }
  // Rows are named by the number of children already there, starting with Row0. Their starting
  // position does not matter, as the group places them on Rebuild.
  engine::RectTransform& Child(Vec2 size) {
    return Rect("Row" + std::to_string(box->node().childCount()), {0, 0}, size, &box->node());
  }
  // From the screen's top-left, y down, to read like a page.
  static Vec2 TopLeft(const engine::RectTransform& rt) {
    // Corner 1 is the upper left, and 600 is the screen height set by UiTest: a corner at y 595
    // reads as 5 down the page.
    auto c = rt.worldCorners();
    return {c[1].x, 600 - c[1].y};
  }
  // Lays the box out at once, without running a frame.
  void Rebuild() { engine::LayoutPass::RebuildNow(*box); }
  engine::RectTransform* box = nullptr;
  engine::VerticalLayoutGroup* group = nullptr;
};

TEST_F(Stack, PlacementTable) {
  // The expected values are page coordinates for two visible rows, 100 by 30 and 50 by 40, in the
  // 300 by 400 box.
  struct Case {
    const char* name;
    engine::RectOffset padding;
    float spacing;
    TextAnchor alignment;
    bool controlWidth, expandWidth;
    Vec2 aTopLeft, aSize, bTopLeft, bSize;
  };
  // Padding is given as left, right, top, bottom. In the first case the width is 300 - 10 - 20 =
  // 270 and the second row starts at 5 + 30 + 4 = 39. In the centred case the 70 high block starts
  // at (400 - 70) / 2 = 165, and each row is centred by its own width: (300 - 50) / 2 = 125 for
  // the second.
  const Case cases[] = {
      {"expanded rows under padding",
       {10, 20, 5, 0},
       4,
       TextAnchor::UpperLeft,
       true,
       true,
       {10, 5},
       {270, 30},
       {10, 39},
       {270, 40}},
      {"own widths, right aligned",
       {},
       0,
       TextAnchor::UpperRight,
       false,
       false,
       {200, 0},
       {100, 30},
       {250, 30},
       {50, 40}},
      {"preferred widths, centred block",
       {},
       0,
       TextAnchor::MiddleCenter,
       true,
       false,
       {100, 165},
       {100, 30},
       {125, 195},
       {50, 40}},
      {"bottom aligned with spacing",
       {0, 0, 0, 10},
       6,
       TextAnchor::LowerLeft,
       false,
       false,
       {0, 400 - 10 - 76},
       {100, 30},
       {0, 400 - 10 - 40},
       {50, 40}},
      {"negative spacing acts as none",
       {},
       -8,
       TextAnchor::UpperLeft,
       false,
       false,
       {0, 0},
       {100, 30},
       {0, 30},
       {50, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& child : box->node().children()) world().Destroy(*child);
    // The frame lets the removal finish; rows left from the last case would take up room and shift
    // the new ones.
    test.Step();
    auto& a = Child({100, 30});
    Child({80, 80}).node().SetActive(false);  // folded away: takes no room
    auto& b = Child({50, 40});
    // The group is reused from case to case, so each setting the table varies is written again
    // every time.
    group->padding = c.padding;
    group->spacing = c.spacing;
    group->childAlignment = c.alignment;
    group->childControlWidth = c.controlWidth;
    group->childForceExpandWidth = c.expandWidth;
    Rebuild();
    EXPECT_EQ(TopLeft(a), c.aTopLeft);
    EXPECT_EQ(a.size(), c.aSize);
    EXPECT_EQ(TopLeft(b), c.bTopLeft);
    EXPECT_EQ(b.size(), c.bSize);
  }
}

TEST_F(Stack, FittedListClosesUpWhenAHeaderFolds) {
  group->spacing = 4;
  group->padding = {0, 0, 8, 8};
  auto& fitter = box->node().AddComponent<FitToContent>();
  // The height now comes from the rows and replaces the box's original 400.
  fitter.verticalFit = FitToContent::FitMode::PreferredSize;
  auto& header = Child({0, 30});
  auto& row1 = Child({0, 20});
  auto& row2 = Child({0, 20});
  auto& footer = Child({0, 30});
  Rebuild();
  EXPECT_EQ(box->size().y, 8 + 30 + 4 + 20 + 4 + 20 + 4 + 30 + 8);
  EXPECT_EQ(TopLeft(footer).y, 8 + 30 + 4 + 20 + 4 + 20 + 4);
  EXPECT_EQ(TopLeft(header).y, 8);
  row1.node().SetActive(false);
  row2.node().SetActive(false);
  test.Step();  // the frame's own layout pass, not a forced one
  // Each folded row takes its gap with it: 128 - 2 * (20 + 4) = 80, not merely 40 less.
  EXPECT_EQ(box->size().y, 8 + 30 + 4 + 30 + 8);
  EXPECT_EQ(TopLeft(footer).y, 8 + 30 + 4);
  EXPECT_EQ(TopLeft(header).y, 8);
  // The pivot is at the top: the list shrinks towards it.
  EXPECT_EQ(TopLeft(*box), (Vec2{0, 0}));
}

TEST_F(Stack, FitterMeasuresTextAndRowsThatWrapAtTheirWidth) {
  // Rows take the height their text prefers, so the 99 they are created with must vanish.
  group->childControlHeight = true;
  auto& fitter = box->node().AddComponent<FitToContent>();
  fitter.verticalFit = FitToContent::FitMode::PreferredSize;
  auto& shortRow = Child({0, 99});
  auto& shortText = shortRow.node().AddComponent<engine::Text>();
  shortText.text = "CPU";
  auto& longRow = Child({0, 99});
  auto& longText = longRow.node().AddComponent<engine::Text>();
  longText.text = "a long description of the device that cannot fit on one line of this list";
  Rebuild();
  // Read after the rebuild and used as the height of a single line in the checks below.
  float one = shortText.preferredHeight();
  ASSERT_GT(one, 0);
  EXPECT_EQ(shortRow.size().y, one);
  EXPECT_EQ(longRow.size().x, 300);
  // Asks for at least two lines, with one unit of slack for rounding.
  EXPECT_GT(longRow.size().y, 2 * one - 1);  // wrapped at the row's 300 units, not at its old width
  EXPECT_EQ(longRow.size().y, longText.preferredHeight());
  EXPECT_EQ(box->size().y, shortRow.size().y + longRow.size().y);

  // A label fitted both ways takes its one-line size.
  auto& label = Rect("Label", {0, 0}, {10, 10});
  auto& text = label.node().AddComponent<engine::Text>();
  text.text = "Frame time";
  auto& own = label.node().AddComponent<FitToContent>();
  own.horizontalFit = own.verticalFit = FitToContent::FitMode::PreferredSize;
  engine::LayoutPass::RebuildNow(label);
  EXPECT_EQ(label.size().x, text.preferredWidth());
  // The same one-line height as the short row, because both texts keep the default font settings.
  EXPECT_EQ(label.size().y, one);
}

// Widths have to settle from the list down before heights are measured from the text up. If a
// row's height were taken at the old width, the row below and the list's own height would both be
// wrong.
TEST_F(Stack, ABoxFittedToItsOwnTextFollowsANewWidthInTheSamePass) {
  // The list gives widths; each box fits its own height (childControlHeight off).
  group->childControlWidth = group->childForceExpandWidth = true;
  auto& fitter = box->node().AddComponent<FitToContent>();
  fitter.verticalFit = FitToContent::FitMode::PreferredSize;
  auto& row = Child({0, 10});
  auto& own = row.node().AddComponent<FitToContent>();
  own.verticalFit = FitToContent::FitMode::PreferredSize;
  auto& text = row.node().AddComponent<engine::Text>();
  text.text = "a long description of the device that needs more lines as the list gets narrower";
  auto& below = Child({0, 20});
  Rebuild();
  // Kept as a copy, since the next rebuild changes the row's size.
  const float wide = row.size().y;
  EXPECT_EQ(wide, text.preferredHeight());

  // Only the 120 matters here; the fitter replaces the 400 with the height of the rows.
  box->SetSizeDelta({120, 400});  // the page turned to a narrow phone
  Rebuild();
  EXPECT_EQ(row.size().x, 120);
  EXPECT_GT(row.size().y, wide) << "wrapped at the new width in this pass";
  EXPECT_EQ(row.size().y, text.preferredHeight());
  EXPECT_EQ(TopLeft(below).y, row.size().y) << "the next row sits under the grown box";
  EXPECT_EQ(box->size().y, row.size().y + below.size().y);
}

// One NaN or infinity in a sum would spread to each position computed from it, so the bad fields
// count as zero and the rows land at 0 and 30 as if neither had been set.
TEST_F(Stack, NonFiniteSpacingAndPaddingCountAsZeroAndAreReportedOncePerGroupAndField) {
  auto& a = Child({100, 30});
  auto& b = Child({100, 40});
  group->spacing = NAN;
  group->padding.top = INFINITY;
  // Clears the memory of reports already made, so an earlier test with the same group name and
  // field cannot silence the ones expected here.
  engine::Log::ForgetOnce();
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  Rebuild();
  Rebuild();  // layouts run every frame: no second report
  EXPECT_EQ(TopLeft(a), (Vec2{0, 0}));
  EXPECT_EQ(TopLeft(b), (Vec2{0, 30})) << "no gap: the spacing counts as 0";
  // Two bad fields over two rebuilds give two lines, not four.
  ASSERT_EQ(log.lines.size(), 2u) << log.All();
  for (const char* field : {"spacing", "padding.top"}) {
    const std::string wanted = std::string("VerticalLayoutGroup on 'Box': ") + field;
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [&](const std::string& l) { return l.find(wanted) != std::string::npos; }))
        << wanted << "\n"
        << log.All();
  }
}

// The node has neither text nor a layout group, so there is no preferred size to fit to;
// collapsing to zero would make the element disappear.
TEST_F(Stack, AFitterWithNothingToMeasureSaysSoAndKeepsTheSize) {
  auto& lone = Rect("Lonely", {0, 0}, {40, 50});
  lone.node().AddComponent<FitToContent>().verticalFit = FitToContent::FitMode::PreferredSize;
  // Empties the captured log so that the count below covers just the two rebuilds.
  engine::Log::ClearCaptured();
  engine::LayoutPass::RebuildNow(lone);
  engine::LayoutPass::RebuildNow(lone);
  EXPECT_EQ(lone.size(), (Vec2{40, 50}));
  // Only messages naming this node are counted, so unrelated log lines do not matter; two rebuilds
  // must still give one warning.
  int warnings = 0;
  for (const auto& e : engine::Log::Captured())
    if (e.message.find("FitToContent on 'Lonely'") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace ui_test
