#include "engine/rendering/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

class TrailRendererTest : public ::testing::Test {
 protected:
  TrailRenderer& Make() {
    Node& n = te.world().CreateNode("blade");
    TrailRenderer& trail = n.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    return trail;
  }
  // Moves the node by step along X each frame.
  void Move(TrailRenderer& trail, int frames, float step) {
    for (int i = 0; i < frames; ++i) {
      Vec3 p = trail.node().transform().position();
      trail.node().transform().SetPosition({p.x + step, p.y, p.z});
      te.Step();
    }
  }

  testing_support::TestEngine te;
};

TEST_F(TrailRendererTest, PointsFollowTheNodeAndExpire) {
  TrailRenderer& trail = Make();
  Move(trail, 20, 1.0f);
  EXPECT_EQ(trail.positionCount(), 20);
  EXPECT_TRUE(NearlyEqual(trail.points().back().position, trail.node().transform().position()));
  Move(trail, 40, 1.0f);
  // Only the last half second (30 frames) of points is kept.
  EXPECT_EQ(trail.positionCount(), 30);
  for (const TrailPoint& p : trail.points()) EXPECT_LT(te.engine.clock().gameTime - p.time, 0.5);
  Move(trail, 40, 0.0f);  // standing still: the moving part expires, one point stays at the node
  ASSERT_EQ(trail.positionCount(), 1);
  EXPECT_TRUE(NearlyEqual(trail.points()[0].position, trail.node().transform().position()));
}

TEST_F(TrailRendererTest, MinVertexDistanceSkipsSmallMoves) {
  TrailRenderer& trail = Make();
  trail.time = 10;
  Move(trail, 10, 0.04f);  // 0.4 m in steps under 0.1 m
  EXPECT_GE(trail.positionCount(), 3);
  EXPECT_LE(trail.positionCount(), 5);
  for (std::size_t i = 1; i < trail.points().size(); ++i)
    EXPECT_GE(Distance(trail.points()[i].position, trail.points()[i - 1].position), 0.1f - 1e-5f);
}

TEST_F(TrailRendererTest, NotEmittingAddsNothingAndClearEmpties) {
  TrailRenderer& trail = Make();
  Move(trail, 10, 1);
  trail.emitting = false;
  Move(trail, 10, 1);
  EXPECT_EQ(trail.positionCount(), 10);
  EXPECT_LT(trail.points().back().position.x, 11);
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
  trail.emitting = true;
  Move(trail, 1, 1);
  ASSERT_EQ(trail.positionCount(), 1);  // a fresh trail starts where the node is now
  EXPECT_NEAR(trail.points()[0].position.x, 21, 1e-4f);
}

TEST_F(TrailRendererTest, WidthRunsFromStartToEnd) {
  TrailRenderer& trail = Make();
  trail.startWidth = 2;
  trail.endWidth = 0;
  EXPECT_FLOAT_EQ(trail.WidthAt(0), 2);
  EXPECT_FLOAT_EQ(trail.WidthAt(0.25f), 1.5f);
  EXPECT_FLOAT_EQ(trail.WidthAt(3), 0);
}

}  // namespace
}  // namespace engine
