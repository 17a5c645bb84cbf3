// The procedural UI sprites: every shape is painted where it should be, with soft (antialiased)
// edges, straight alpha, the border a sliced panel needs, and the promised resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "artkit/UiSprites.h"

namespace artkit_test {
namespace {

using artkit::UiSpriteImage;
using artkit::UiSprites;

int Alpha(const UiSpriteImage& s, int x, int y) {
  const auto& t = s.texture;
  return t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3];
}
int Grey(const UiSpriteImage& s, int x, int y) {
  const auto& t = s.texture;
  return t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4];
}
// Fraction of pixels that are neither fully clear nor fully opaque.
double EdgeFraction(const UiSpriteImage& s) {
  int partial = 0, total = s.texture.width * s.texture.height;
  for (int y = 0; y < s.texture.height; ++y)
    for (int x = 0; x < s.texture.width; ++x) {
      int a = Alpha(s, x, y);
      if (a > 0 && a < 255) ++partial;
    }
  return static_cast<double>(partial) / total;
}

struct ShapeCase {
  std::string name;
  std::function<UiSpriteImage()> make;
  // Pixel probes as fractions of the size: one that must be painted, one that must be clear.
  float insideX, insideY, outsideX, outsideY;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, PaintsTheShapeAtTwicePixelDensityWithSoftEdges) {
  const ShapeCase& c = GetParam();
  UiSpriteImage s = c.make();
  ASSERT_EQ(s.texture.format, engine::UiTexture::Format::Rgba8);
  ASSERT_EQ(s.texture.width, 128);  // 64 units at 2 pixels per unit
  ASSERT_EQ(s.texture.height, 128);
  ASSERT_EQ(s.texture.pixels.size(), 128u * 128u * 4u);
  EXPECT_EQ(s.pixelsPerUnit, UiSprites::kPixelsPerUnit);
  auto at = [&](float fx, float fy) {
    return Alpha(s, static_cast<int>(fx * 127), static_cast<int>(fy * 127));
  };
  EXPECT_EQ(at(c.insideX, c.insideY), 255) << c.name << " should be painted there";
  EXPECT_EQ(at(c.outsideX, c.outsideY), 0) << c.name << " should be clear there";
  EXPECT_EQ(Alpha(s, 0, 0), 0) << c.name << ": corners stay clear so the sprite tiles cleanly";
  double edge = EdgeFraction(s);
  EXPECT_GT(edge, 0.002) << c.name << " has hard (aliased) edges";
  EXPECT_LT(edge, 0.25) << c.name << " is blurred rather than crisp";
}

INSTANTIATE_TEST_SUITE_P(
    Kit, Shapes,
    ::testing::Values(
        ShapeCase{"SoftCircleHard", [] { return UiSprites::SoftCircle(64, 0); }, 0.5f, 0.5f, 0.1f, 0.1f},
        ShapeCase{"Ring", [] { return UiSprites::Ring(64, 6); }, 0.5f, 0.04f, 0.5f, 0.5f},
        ShapeCase{"Arrow", [] { return UiSprites::Arrow(64); }, 0.8f, 0.5f, 0.8f, 0.15f},
        ShapeCase{"Chevron", [] { return UiSprites::Chevron(64, 8); }, 0.84f, 0.5f, 0.3f, 0.5f},
        ShapeCase{"Coin", [] { return UiSprites::Coin(64); }, 0.5f, 0.2f, 0.03f, 0.03f},
        ShapeCase{"Heart", [] { return UiSprites::Heart(64); }, 0.5f, 0.6f, 0.5f, 0.05f},
        ShapeCase{"Shield", [] { return UiSprites::Shield(64); }, 0.5f, 0.4f, 0.1f, 0.9f},
        ShapeCase{"VibrationOn", [] { return UiSprites::Vibration(64, true); }, 0.5f, 0.2f, 0.5f, 0.5f}),
    [](const auto& tc) { return tc.param.name; });

TEST(UiSpritesTest, SoftCircleFadesOutwardsAndHardCircleDoesNot) {
  UiSpriteImage soft = UiSprites::SoftCircle(32, 1);
  int c = soft.texture.width / 2;
  EXPECT_GT(Alpha(soft, c, c), 240);
  int mid = Alpha(soft, c + c / 2, c);
  EXPECT_GT(mid, 30);
  EXPECT_LT(mid, 220);
  EXPECT_GT(Alpha(soft, c, c), Alpha(soft, c + c / 2, c));
  UiSpriteImage hard = UiSprites::SoftCircle(32, 0);
  EXPECT_EQ(Alpha(hard, c + c / 2, c), 255);
}

TEST(UiSpritesTest, RoundedPanelIsSliceableWithAGreyOutline) {
  UiSpriteImage panel = UiSprites::RoundedPanel(12, 2);
  const auto& t = panel.texture;
  // Borders cover the corners and leave a middle to stretch.
  EXPECT_GE(panel.border.left, 24);
  EXPECT_EQ(panel.border.left, panel.border.right);
  EXPECT_EQ(panel.border.top, panel.border.bottom);
  EXPECT_LT(panel.border.left + panel.border.right, t.width);
  int mid = t.width / 2;
  // Middle: opaque white fill; the edge row: the grey outline; the corner: clear (rounded).
  EXPECT_EQ(Alpha(panel, mid, mid), 255);
  EXPECT_EQ(Grey(panel, mid, mid), 255);
  EXPECT_EQ(Alpha(panel, mid, 1), 255);
  EXPECT_LT(Grey(panel, mid, 1), 200);
  EXPECT_EQ(Alpha(panel, 0, 0), 0);
  // The stretched middle column is the same in every row of the middle band, so slicing is seamless.
  for (int y = 0; y < t.height; ++y) EXPECT_EQ(Alpha(panel, mid, y), Alpha(panel, mid - 1, y)) << y;
}

TEST(UiSpritesTest, VibrationOffIsCrossedOutAndDiffersFromOn) {
  UiSpriteImage on = UiSprites::Vibration(64, true), off = UiSprites::Vibration(64, false);
  EXPECT_NE(on.texture.pixels, off.texture.pixels);
  // The slash crosses the upper-left quarter, which the "on" icon leaves clear.
  EXPECT_EQ(Alpha(on, 28, 28), 0);
  EXPECT_EQ(Alpha(off, 28, 28), 255);
}

TEST(UiSpritesTest, OutOfRangeSizesAreClampedNotFatal) {
  EXPECT_EQ(UiSprites::Coin(-5).texture.width, 4);
  EXPECT_EQ(UiSprites::Coin(NAN).texture.width, 4);
  EXPECT_EQ(UiSprites::Ring(100000, 4).texture.width, 1024);
  UiSpriteImage panel = UiSprites::RoundedPanel(NAN, INFINITY);
  EXPECT_GT(panel.texture.width, 0);
  EXPECT_LT(panel.border.left * 2, panel.texture.width);
}

}  // namespace
}  // namespace artkit_test
