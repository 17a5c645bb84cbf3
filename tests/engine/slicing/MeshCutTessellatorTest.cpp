// The cap tessellator on its own, where contours touch or cross: the points it has to make there
// come back as mixes of the points around them, and the filled area follows the odd rule.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/slicing/internal/CapTessellator.h"

namespace slicing_test {
namespace {

using engine::slicing::CapTessellator;
using Point = CapTessellator::Point;

struct Filled {
  double area = 0;
  bool allCounterClockwise = true;
};

Filled Fill(const std::vector<Point>& points, const std::vector<int>& triangles,
            const std::vector<CapTessellator::Combined>& combined) {
  // Made points sit where their mix says.
  std::vector<Point> all = points;
  for (const CapTessellator::Combined& c : combined) {
    Point p;
    float total = 0;
    for (std::size_t s = 0; s < 4; ++s) {
      if (c.from[s] < 0) continue;
      EXPECT_LT(static_cast<std::size_t>(c.from[s]), all.size()) << "a mix of a point made later";
      p.x += all[static_cast<std::size_t>(c.from[s])].x * c.weights[s];
      p.y += all[static_cast<std::size_t>(c.from[s])].y * c.weights[s];
      total += c.weights[s];
    }
    EXPECT_NEAR(total, 1.0f, 1e-5f);
    all.push_back(p);
  }
  Filled out;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Point a = all.at(static_cast<std::size_t>(triangles[t])),
                b = all.at(static_cast<std::size_t>(triangles[t + 1])),
                c = all.at(static_cast<std::size_t>(triangles[t + 2]));
    const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    out.area += 0.5 * twice;
    out.allCounterClockwise = out.allCounterClockwise && twice >= 0;
  }
  return out;
}

TEST(MeshCutTessellator, MakesMixedPointsWhereContoursCross) {
  // Two 2 x 2 squares overlapping in a 1 x 1 corner: the odd rule fills both but their overlap,
  // 4 + 4 - 2 = 6, and the crossings of their edges are new points.
  const std::vector<Point> points{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}, {3, 1}, {3, 3}, {1, 3}};
  const std::vector<int> first{0, 1, 2, 3}, second{4, 5, 6, 7};
  std::vector<int> triangles;
  std::vector<CapTessellator::Combined> combined;
  CapTessellator tess;
  ASSERT_TRUE(tess.Tessellate(points, {&first, &second}, triangles, combined));
  EXPECT_EQ(combined.size(), 2u);
  const Filled f = Fill(points, triangles, combined);
  EXPECT_NEAR(f.area, 6.0, 1e-9);
  EXPECT_TRUE(f.allCounterClockwise);

  // The same object again, with the second contour clockwise: one call leaves nothing behind.
  const std::vector<int> reversed{7, 6, 5, 4};
  ASSERT_TRUE(tess.Tessellate(points, {&first, &reversed}, triangles, combined));
  EXPECT_NEAR(Fill(points, triangles, combined).area, 6.0, 1e-9);
}

TEST(MeshCutTessellator, KeepsTheLoopsOwnPointWhereAHoleTouchesItsOutline) {
  // A 4 x 4 square with a square hole whose corner is the point (2, 0) of the outline's lower edge.
  const std::vector<Point> points{{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 0}, {3, 1}, {2, 2}, {1, 1}};
  const std::vector<int> outline{0, 1, 2, 3, 4}, hole{5, 8, 7, 6};
  std::vector<int> triangles;
  std::vector<CapTessellator::Combined> combined;
  CapTessellator tess;
  ASSERT_TRUE(tess.Tessellate(points, {&outline, &hole}, triangles, combined));
  EXPECT_TRUE(combined.empty());
  const Filled f = Fill(points, triangles, combined);
  EXPECT_NEAR(f.area, 16.0 - 2.0, 1e-9);
  EXPECT_TRUE(f.allCounterClockwise);
}

}  // namespace
}  // namespace slicing_test
