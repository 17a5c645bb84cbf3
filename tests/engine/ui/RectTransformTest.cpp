// Rectangles placed by anchors, offsets and pivots on a canvas, as a player would see them on
// screen, and the canvas's scaling from a reference resolution.
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/ScreenGeometry.h"
#include "engine/ui/layout/LayoutPass.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

namespace ui_test {
namespace {

using engine::Vec2;
using engine::Vec3;

// Checks where rectangles land on screen when placed by anchors, offsets and pivots, and how a
// canvas turns its scale settings into a factor. The layout and scaling tables run through
// parameterized fixtures, and the other tests build their elements in place, using the fixture's
// canvas as the default container. Expected values are screen pixels with the origin at the lower
// left and y pointing up. Canvas units equal pixels only while the scale factor is 1, so tests
// that change it compare scaled sizes.
struct LayoutCase {
  const char* name;
  // The size is the anchor span times the container's size plus sizeDelta; anchored is the
  // distance of the pivot from its reference point between the anchors.
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Vec2 expectMin, expectMax;  // screen pixels on an 800 × 600 screen
};

class RectLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesTheRectangleOnScreen) {
  const LayoutCase& c = GetParam();
  auto& rt = Rect("Element", {}, {});
  rt.SetPivot(c.pivot);
  rt.SetAnchorMin(c.anchorMin);
  rt.SetAnchorMax(c.anchorMax);
  rt.SetSizeDelta(c.sizeDelta);
  rt.SetAnchoredPosition(c.anchored);
  Vec3 corners[4];
  rt.GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, c.expectMin.x, 1e-3f);
  EXPECT_NEAR(corners[0].y, c.expectMin.y, 1e-3f);
  EXPECT_NEAR(corners[2].x, c.expectMax.x, 1e-3f);
  EXPECT_NEAR(corners[2].y, c.expectMax.y, 1e-3f);
  // Corner order: lower-left, upper-left, upper-right, lower-right.
  EXPECT_NEAR(corners[1].x, c.expectMin.x, 1e-3f);
  EXPECT_NEAR(corners[1].y, c.expectMax.y, 1e-3f);
  EXPECT_NEAR(corners[3].x, c.expectMax.x, 1e-3f);
  EXPECT_NEAR(corners[3].y, c.expectMin.y, 1e-3f);
  // The size equals the distance in pixels here because neither the canvas nor the element is
  // scaled.
  EXPECT_NEAR(rt.size().x, c.expectMax.x - c.expectMin.x, 1e-3f);
  EXPECT_NEAR(rt.size().y, c.expectMax.y - c.expectMin.y, 1e-3f);
}

// StretchWithMargins, worked through: the width is 800 - 40 = 760 and the height 600 - 60 = 540.
// The centre pivot moves from (400, 300) to (390, 290), which gives x 10 to 770 and y 20 to 560.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        LayoutCase{
            "CentredPoint", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {350, 275}, {450, 325}},
        LayoutCase{"LowerLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        LayoutCase{"UpperRightInset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {690, 540}, {790, 590}},
        LayoutCase{"PivotAtTopLeft", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 50}, {5, 545}, {55, 595}},
        LayoutCase{"StretchFill", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0}, {800, 600}},
        LayoutCase{
            "StretchWithMargins", {0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {-40, -60}, {10, 20}, {770, 560}},
        LayoutCase{"TopBar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100}, {0, 500}, {800, 600}},
        LayoutCase{"HalfWidthColumn", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {400, 0}, {800, 600}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(UiTest, OffsetsMoveOneCornerAndKeepTheOther) {
  auto& rt = Rect("Panel", {}, {});
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  // offsetMin is the lower-left corner measured from anchorMin, and offsetMax the upper-right
  // corner measured from anchorMax. Insets at the upper right are therefore negative: 800 - 30 =
  // 770 and 600 - 40 = 560.
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  EXPECT_EQ(rt.offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(rt.offsetMax(), (Vec2{-30, -40}));
  auto c = rt.worldCorners();
  EXPECT_NEAR(c[0].x, 10, 1e-3f);
  EXPECT_NEAR(c[0].y, 20, 1e-3f);
  EXPECT_NEAR(c[2].x, 770, 1e-3f);
  EXPECT_NEAR(c[2].y, 560, 1e-3f);
  rt.SetOffsetMin({0, 0});
  EXPECT_EQ(rt.offsetMax(), (Vec2{-30, -40}));
  // Zero offsets on stretch anchors: the rectangle fills its container.
  rt.SetOffsetMax({0, 0});
  EXPECT_EQ(rt.size(), (Vec2{800, 600}));
}

TEST_F(UiTest, ChildrenFollowTheirParentAndTransformEditsAreKept) {
  auto& parent = Rect("Parent", {0, 0}, {200, 100});
  // Anchored to the middle of the parent's right edge, so widening the parent from 200 to 400
  // carries the child 100 pixels to the right.
  auto& child = Rect("Child", {-10, 0}, {20, 20}, &parent.node(), {1, 0.5f});
  EXPECT_NEAR(child.worldCorners()[2].x, 400 + 100 - 10 + 10, 1e-3f);
  parent.SetSizeDelta({400, 100});
  EXPECT_NEAR(child.worldCorners()[2].x, 400 + 200 - 10 + 10, 1e-3f);

  // Code that moves the node's Transform directly moves the rectangle too.
  child.node().transform().SetLocalPosition({50, 60, 0});
  EXPECT_EQ(child.localPosition(), (Vec3{50, 60, 0}));
  // The local position counts from the parent's centre, while the anchor lies 200 to the right of
  // it on the parent's edge, so x 50 reads back as -150.
  EXPECT_NEAR(child.anchoredPosition().x, 50 - 200, 1e-3f);
  EXPECT_NEAR(child.anchoredPosition().y, 60, 1e-3f);
  child.SetLocalPosition({0, 0, 0});
  EXPECT_EQ(child.node().transform().localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(UiTest, TransformWorldPositionsAreScreenPixels) {
  canvas->constantScaleFactor = 2;
  // Lays the canvas out with the new factor before the tag is placed on it.
  engine::LayoutPass::RebuildNow(*canvas->rectTransform());
  auto& tag = Rect("Tag", {0, 0}, {40, 10});
  tag.node().transform().SetPosition({100, 200, 0});  // e.g. a world point converted to the screen
  auto c = tag.worldCorners();
  EXPECT_NEAR((c[0].x + c[2].x) / 2, 100, 1e-3f);
  EXPECT_NEAR((c[0].y + c[2].y) / 2, 200, 1e-3f);
  // The position is given in pixels, but the size stays in canvas units: 40 x 2 = 80.
  EXPECT_NEAR(c[2].x - c[0].x, 80, 1e-3f);
}

TEST_F(UiTest, RotationAndScaleComeFromTheTransform) {
  auto& bar = Rect("Bar", {0, 0}, {100, 20});
  bar.node().transform().SetLocalEulerAngles({0, 0, 90});
  auto c = bar.worldCorners();
  // After the turn corner 0 is no longer the lower left, so the extent is taken over all four
  // corners.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const Vec3& p : c) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(maxX - minX, 20, 1e-3f);
  EXPECT_NEAR(maxY - minY, 100, 1e-3f);
  // The turned bar covers x 390 to 410 and y 250 to 350. This point is inside only after the
  // rotation, the next one only before it.
  EXPECT_TRUE(engine::ScreenGeometry::ContainsScreenPoint(bar, {400, 340}));
  EXPECT_FALSE(engine::ScreenGeometry::ContainsScreenPoint(bar, {440, 300}));

  bar.node().transform().SetLocalEulerAngles({0, 0, 0});
  bar.node().transform().SetLocalScale({2, 2, 1});
  Vec2 local;
  ASSERT_TRUE(engine::ScreenGeometry::ScreenToLocal(bar, {500, 300}, nullptr, local));
  // 100 pixels right of the centre, divided by the scale of 2.
  EXPECT_NEAR(local.x, 50, 1e-3f);
  bar.node().transform().SetLocalScale({0, 0, 1});
  // A scale of zero flattens the rectangle to a point, so no local position can be worked out and
  // the call reports failure.
  EXPECT_FALSE(engine::ScreenGeometry::ScreenToLocal(bar, {500, 300}, nullptr, local));
}

// One bad component rejects the whole vector: the finite 0 and 1 passed beside NAN and INFINITY
// are not taken over either.
TEST_F(UiTest, BadNumbersAreRefusedAndTheRectangleStaysUsable) {
  auto& rt = Rect("Panel", {10, 10}, {50, 50});
  rt.SetAnchoredPosition({NAN, 0});
  rt.SetSizeDelta({INFINITY, 1});
  EXPECT_EQ(rt.anchoredPosition(), (Vec2{10, 10}));
  EXPECT_EQ(rt.sizeDelta(), (Vec2{50, 50}));
}

struct ScaleCase {
  float match;
  float expected;
};

// The 1170 x 2532 screen is 1.0833 times the reference width and 1.3188 times its height, and
// match chooses between the two ratios.
class CanvasScaling : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaling, ScalesFromTheReferenceResolution) {
  engine::Screen::SetSize(1170, 2532);
  canvas->scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = GetParam().match;
  EXPECT_NEAR(canvas->scaleFactor(), GetParam().expected, 1e-4f);
  auto* root = canvas->rectTransform();
  // The root's size is in canvas units, so multiplying by the factor must give back the full
  // screen for any match.
  EXPECT_NEAR(root->size().x * canvas->scaleFactor(), 1170, 1e-2f);
  EXPECT_NEAR(root->size().y * canvas->scaleFactor(), 2532, 1e-2f);
  // An element pinned to the upper-right corner sits in the screen's corner whatever the scale.
  auto& corner = Rect("Corner", {0, 0}, {100, 100}, nullptr, {1, 1});
  // With the pivot on the same corner as the anchor, a zero position puts the two corners
  // together.
  corner.SetPivot({1, 1});
  auto c = corner.worldCorners();
  EXPECT_NEAR(c[2].x, 1170, 1e-2f);
  EXPECT_NEAR(c[2].y, 2532, 1e-2f);
  EXPECT_NEAR(c[2].x - c[0].x, 100 * GetParam().expected, 1e-2f);
}

// Halfway is the geometric mean of the two ratios, about 1.195, not their average of about 1.201.
INSTANTIATE_TEST_SUITE_P(Match, CanvasScaling,
                         ::testing::Values(ScaleCase{0, 1170.0f / 1080}, ScaleCase{1, 2532.0f / 1920},
                                           ScaleCase{0.5f, std::sqrt(1170.0f / 1080 * 2532.0f / 1920)},
                                           ScaleCase{7, 2532.0f / 1920}),
                         [](const ::testing::TestParamInfo<ScaleCase>& tc) {
                           // 0.5 → "Match0_5"; 7 is past the end of the range and counts as 1.
                           std::string n = std::to_string(tc.param.match);
                           // to_string gives "0.500000" or "1.000000". The erase stops at the
                           // point at the latest, so the zero of "0.000000" survives, and a point
                           // left at the end is dropped next.
                           n.erase(n.find_last_not_of('0') + 1);
                           if (n.back() == '.') n.pop_back();
                           // Test names may not contain a point.
                           for (char& c : n) c = c == '.' ? '_' : c;
                           return "Match" + n;
                         });

TEST_F(UiTest, ConstantScaleAndBadScaleSettings) {
  canvas->constantScaleFactor = 2;
  EXPECT_EQ(canvas->rectTransform()->size(), (Vec2{400, 300}));
  // A negative constant or a zero reference width cannot give a usable scale, so the factor falls
  // back to 1.
  canvas->constantScaleFactor = -1;
  EXPECT_EQ(canvas->scaleFactor(), 1);
  canvas->scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {0, 600};
  EXPECT_EQ(canvas->scaleFactor(), 1);
}

// Scale settings are read every frame: each bad canvas is reported once, by name, however many
// canvases share the fault, and the UI stays usable.
TEST_F(UiTest, EveryCanvasWithABadScaleSettingIsReportedOnceByName) {
  using Mode = engine::Canvas::ScaleMode;
  struct Case {
    const char* name;
    Mode mode;
    float constant;
    Vec2 reference;
    float match;
    float scale;
    const char* field;
  };
  // The last case tells width from height: 800 / 400 gives 2, while 600 / 600 would give 1.
  const Case cases[] = {
      {"negative constant", Mode::ConstantPixelSize, -1, {800, 600}, 0, 1, "constantScaleFactor"},
      {"NaN constant", Mode::ConstantPixelSize, NAN, {800, 600}, 0, 1, "constantScaleFactor"},
      {"zero reference", Mode::ScaleWithScreenSize, 1, {0, 600}, 0, 1, "referenceResolution"},
      {"infinite reference", Mode::ScaleWithScreenSize, 1, {INFINITY, 600}, 0, 1, "referenceResolution"},
      {"NaN match matches the width", Mode::ScaleWithScreenSize, 1, {400, 600}, NAN, 2, "matchWidthOrHeight"},
  };
  auto& second = world().CreateNode("Second").AddComponent<engine::Canvas>();
  for (const Case& c : cases) {
    // Two cases share a field name, so without forgetting the earlier reports the second of them
    // could stay silent.
    engine::Log::ForgetOnce();
    testing_support::LogCapture log(engine::LogLevel::Warning, true);
    // All four settings are written for each case, so nothing carries over from the one before.
    for (engine::Canvas* each : {canvas, &second}) {
      each->scaleMode = c.mode;
      each->constantScaleFactor = c.constant;
      each->referenceResolution = c.reference;
      each->matchWidthOrHeight = c.match;
    }
    // Six reads in all, from which exactly two warnings may come. The fixture's canvas is read
    // first, which fixes the order of the lines checked below.
    for (int frame = 0; frame < 3; ++frame)
      for (engine::Canvas* each : {canvas, &second}) EXPECT_FLOAT_EQ(each->scaleFactor(), c.scale) << c.name;
    // Stops the test here on a wrong count, because the next checks index both lines.
    ASSERT_EQ(log.lines.size(), 2u) << c.name << "\n" << log.All();
    EXPECT_NE(log.lines[0].find("Canvas 'Canvas'"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("Canvas 'Second'"), std::string::npos) << log.lines[1];
    for (const auto& line : log.lines) EXPECT_NE(line.find(c.field), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace ui_test
