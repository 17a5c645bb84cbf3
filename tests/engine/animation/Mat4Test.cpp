// The matrix operations skinning leans on: a node's local-to-world matrix, the affine inverse that
// bind poses are made of (a collapsed bone gives the identity, never infinities), and the tolerant
// comparison the tests use.
#include "engine/core/Mat4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

namespace animation_test {
namespace {

using engine::Mat4;
using engine::Quat;
using engine::Vec3;

// One row of test input. The TRS test turns euler into a quaternion with Quat::Euler and reads
// every field, while the parent chain test hands position and euler to a Transform and leaves
// scale alone.
struct Pose {
  const char* name;
  Vec3 position;
  Vec3 euler;  // degrees
  Vec3 scale;
};

// Row order matters: the parent chain test takes rows 1 to 3 by index for root, middle and leaf.
// No scale here has a zero component, because the TRS test demands a real inverse for each row;
// the mirrored row keeps a negative determinant (-1 * 1 * 1) covered.
const Pose kPoses[] = {
    {"identity", {}, {}, {1, 1, 1}},
    {"moved and turned", {1, -2, 3}, {10, 70, -25}, {1, 1, 1}},
    {"squashed", {0.5f, 4, -1}, {-40, 15, 90}, {2, 0.5f, 3}},
    {"mirrored", {-3, 0, 2}, {0, 180, 30}, {-1, 1, 1}},
};

TEST(Mat4Test, TrsIsTranslationTimesRotationTimesScalingAndItsAffineInverseUndoesIt) {
  for (const Pose& p : kPoses) {
    SCOPED_TRACE(p.name);
    const Quat r = Quat::Euler(p.euler);
    const Mat4 m = Mat4::TRS(p.position, r, p.scale);
    EXPECT_TRUE(
        NearlyEqual(m, Mat4::Translation(p.position) * Mat4::Rotation(r) * Mat4::Scaling(p.scale), 1e-5f));
    // Scale first, then rotate, then translate; directions skip the translation.
    const Vec3 local{0.3f, -1.2f, 2};
    // For the squashed row the scaled point is (0.3 * 2, -1.2 * 0.5, 2 * 3) = (0.6, -0.6, 6)
    // before it is turned; only the point version then adds (0.5, 4, -1).
    EXPECT_TRUE(NearlyEqual(m.MultiplyPoint3x4(local), p.position + r * Scale(local, p.scale), 1e-4f));
    EXPECT_TRUE(NearlyEqual(m.MultiplyVector(local), r * Scale(local, p.scale), 1e-4f));

    const Mat4 inverse = m.AffineInverse();
    EXPECT_TRUE(NearlyEqual(inverse * m, Mat4::Identity(), 1e-5f));
    EXPECT_TRUE(NearlyEqual(m * inverse, Mat4::Identity(), 1e-5f));
    // Starts false so that the check below proves Inverse set it.
    bool inverted = false;
    EXPECT_TRUE(NearlyEqual(inverse, m.Inverse(&inverted), 1e-4f)) << "the general inverse agrees";
    EXPECT_TRUE(inverted);
  }
}

// The determinant of a TRS matrix is the product of its scales, so one zero axis (1 * 0 * 1)
// already leaves nothing to divide by. A NaN determinant also compares unequal to zero, so a plain
// zero test would not catch it.
TEST(Mat4Test, ACollapsedOrBrokenMatrixInvertsToTheIdentity) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    Mat4 matrix;
  } cases[] = {
      {"zero scale on one axis", Mat4::TRS({1, 2, 3}, Quat::Euler({0, 30, 0}), {1, 0, 1})},
      {"zero scale", Mat4::TRS({1, 2, 3}, Quat::Identity(), {0, 0, 0})},
      {"a NaN scale", Mat4::TRS({1, 2, 3}, Quat::Identity(), {nan, 1, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Mat4 inverse = c.matrix.AffineInverse();
    // Compared exactly, element by element: the fallback must be the identity itself, and a
    // tolerance would hide leftovers of a failed division.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(inverse.data()[k], Mat4::Identity().data()[k]) << "element " << k;
  }
}

TEST(Mat4Test, LocalToWorldComposesTheParentChain) {
  testing_support::TestEngine te;
  engine::Node& root = te.world().CreateNode("Root");
  engine::Node& middle = te.world().CreateNode("Middle", &root);
  engine::Node& leaf = te.world().CreateNode("Leaf", &middle);
  // Root first: the product loop below relies on this order.
  engine::Node* nodes[] = {&root, &middle, &leaf};
  for (int i = 0; i < 3; ++i) {
    const Pose& p = kPoses[i + 1];
    nodes[i]->transform().SetLocalPosition(p.position);
    nodes[i]->transform().SetLocalEulerAngles(p.euler);
  }
  // Uniform scale: the Transform's own world queries are exact, so the two must agree.
  root.transform().SetLocalScale({2, 2, 2});
  const Vec3 local{0.5f, 1, -2};
  EXPECT_TRUE(NearlyEqual(Mat4::LocalToWorld(leaf.transform()).MultiplyPoint3x4(local),
                          leaf.transform().TransformPoint(local), 1e-4f));

  // Non-uniform scale under rotation: the matrix product is the exact answer.
  middle.transform().SetLocalScale({1, 3, 0.5f});
  // The default matrix has to be the identity, or the product would be wrong from its first
  // factor.
  Mat4 expected;
  for (engine::Node* n : nodes) {
    const engine::Transform& t = n->transform();
    // Each child is multiplied on the right, so a point passes through the leaf's matrix first and
    // the root's last.
    expected = expected * Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  }
  EXPECT_TRUE(NearlyEqual(Mat4::LocalToWorld(leaf.transform()), expected, 1e-5f));
}

TEST(Mat4Test, NearlyEqualHoldsWithinEpsilonAndNeverForNaN) {
  Mat4 a;
  Mat4 b;
  // The two values bracket the default tolerance: a difference of 0.00005 in a single element
  // passes, 0.0002 does not.
  b(1, 2) = 0.5e-4f;
  EXPECT_TRUE(NearlyEqual(a, b));
  b(1, 2) = 2e-4f;
  EXPECT_FALSE(NearlyEqual(a, b));
  EXPECT_TRUE(NearlyEqual(a, b, 1e-3f));
  b(1, 2) = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(NearlyEqual(a, b, 1e9f)) << "a NaN element is not close to anything";
  // Even a matrix compared with itself fails, since NaN minus NaN is NaN; a shortcut for identical
  // operands would break this.
  EXPECT_FALSE(NearlyEqual(b, b));
}

}  // namespace
}  // namespace animation_test
