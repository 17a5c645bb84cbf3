// Plane: which way FromPoints faces, distances, and Transformed keeping every point on its side
// through turns, offsets and uneven scale.
#include "engine/core/Plane.h"

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"

namespace {

using engine::Mat4;
using engine::Plane;
using engine::Quat;
using engine::Vec3;

TEST(Plane, FromPointsFacesByTheRightHandRuleAndMeasuresSignedDistance) {
  // a→b along +X, a→c along +Z: Cross(+X, +Z) = -Y, so the plane y = 2 faces down.
  const Plane plane = Plane::FromPoints({0, 2, 0}, {1, 2, 0}, {0, 2, 1});
  ASSERT_TRUE(plane.valid());
  EXPECT_NEAR(plane.normal.y, -1.0f, 1e-6f);
  EXPECT_NEAR(plane.SignedDistance({5, 0, 5}), 2.0f, 1e-6f);  // below: the side it faces
  EXPECT_NEAR(plane.SignedDistance({0, 3, 0}), -1.0f, 1e-6f);
  EXPECT_NEAR(plane.ClosestPoint({4, 7, 1}).y, 2.0f, 1e-6f);
  EXPECT_NEAR(plane.Flipped().SignedDistance({0, 3, 0}), 1.0f, 1e-6f);
}

TEST(Plane, ThreePointsOnALineMakeNoPlane) {
  EXPECT_FALSE(Plane::FromPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2}).valid());
  EXPECT_FALSE(Plane::FromPoints({1, 0, 0}, {1, 0, 0}, {0, 5, 0}).valid());
}

TEST(Plane, TransformedKeepsEveryPointOnItsSide) {
  const Plane plane = Plane::FromNormalAndPoint({1, 2, -0.5f}, {0.3f, 1.0f, -2.0f});
  const Mat4 matrices[] = {
      Mat4::Translation({4, -1, 2}), Mat4::TRS({1, 2, 3}, Quat::Euler({30, 70, -15})),
      Mat4::TRS({-2, 0, 5}, Quat::Euler({0, 45, 0}), {2, 0.5f, 3}),  // uneven scale bends normals
  };
  const Vec3 points[] = {{0, 0, 0}, {3, -2, 1}, {-4, 5, 2}, {0.3f, 1.0f, -2.0f}, {10, 10, -10}};
  for (const Mat4& m : matrices) {
    const Plane moved = plane.Transformed(m);
    EXPECT_NEAR(moved.normal.Length(), 1.0f, 1e-5f);
    for (Vec3 p : points) {
      const float before = plane.SignedDistance(p);
      const float after = moved.SignedDistance(m.MultiplyPoint3x4(p));
      if (std::abs(before) < 1e-4f)
        EXPECT_NEAR(after, 0.0f, 1e-3f) << "a point on the plane stays on it";
      else
        EXPECT_EQ(before > 0, after > 0) << p.ToString();
    }
  }
}

}  // namespace
