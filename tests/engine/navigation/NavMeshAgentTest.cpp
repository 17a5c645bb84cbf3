// Agents on the baked level: walking a path, stopping, turning, following a character that moves
// itself, warping, and keeping up with a surface that bakes again under them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "NavTestLevel.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "support/CaseName.h"

namespace {

using engine::NavMeshAgent;
using engine::Vec3;
using nav_test::kVoxel;

constexpr float kFrame = 1.0f / 60.0f;
const float kEdge = kVoxel;  // a walkable edge lies within a voxel of where it is meant to

// Leaves height out, because the mesh surface may lie slightly above or below the y a test names.
float Horizontal(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

class Agents : public nav_test::LevelTest {
 protected:
  // The position is set before the component is added, so the agent finds its place on the mesh at
  // once; tests check isOnNavMesh() with no frame in between.
  NavMeshAgent& Spawn(Vec3 at) {
    engine::Node& node = t.world().CreateNode("Agent");
    node.transform().SetPosition(at);
    return node.AddComponent<NavMeshAgent>();
  }
  // Runs frames for seconds, calling each(frame) after each one.
  template <class F>
  void Run(float seconds, F each) {
    // Rounds rather than truncates, since 1/60 is not exact in a float: 16 s must give 960 frames,
    // not 959.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) {
      t.Step(kFrame);
      each(i);
    }
  }
};

class WalkAndStop : public Agents, public ::testing::WithParamInterface<float> {};

TEST_P(WalkAndStop, GoesAroundTheForgeAtItsSpeedAndStopsAtTheStoppingDistance) {
  const float stopping = GetParam();
  NavMeshAgent& agent = Spawn({-15, 0, 0});
  agent.stoppingDistance = stopping;
  ASSERT_TRUE(agent.isOnNavMesh());
  const Vec3 target{15, 0, 0};
  ASSERT_TRUE(agent.SetDestination(target));
  EXPECT_EQ(agent.pathStatus(), engine::NavMeshPathStatus::Complete);
  engine::Node& node = agent.node();

  Vec3 previous = node.transform().position();
  int arrivedFrame = -1;
  // The way round is about 32.8 m, so arriving within 16 s takes an average of at least 2.05 m/s.
  // A failed ASSERT inside the callback leaves only that call; Run goes on with the next frame.
  Run(16, [&](int frame) {
    Vec3 p = node.transform().position();
    ASSERT_GE(nav_test::DistanceToForge(p), nav_test::kForgeClearance)
        << "frame " << frame << " at " << p.ToString();
    // A jump or a cut corner would show as a step longer than one frame's travel; the extra
    // millimetre absorbs float rounding.
    ASSERT_LE(Horizontal(p, previous), agent.speed * kFrame + 1e-3f) << "frame " << frame;
    // Arrival is the first frame with exactly no movement. Frame 0 is left out, so a first step
    // without motion does not count as having arrived.
    if (arrivedFrame < 0 && Horizontal(p, previous) == 0 && frame > 0) arrivedFrame = frame;
    previous = p;
  });

  Vec3 end = node.transform().position();
  EXPECT_TRUE(engine::NearlyEqual(end, agent.nextPosition(), 1e-4f)) << "the node follows the agent";
  // The straight distance can stand in for the path length here, because the last leg, from the
  // Forge's corner to the target, is about 11 m of open ground, longer than either stopping
  // distance.
  EXPECT_NEAR(Horizontal(end, target), stopping, 0.05f) << end.ToString();
  EXPECT_NEAR(end.y, 0, 0.15f);
  EXPECT_LE(agent.remainingDistance(), stopping + 0.01f);
  EXPECT_EQ(agent.velocity(), Vec3{}) << "standing once there";
  EXPECT_TRUE(agent.hasPath());
  // Around the Forge is about 32.8 m; straight through would be 30 - stopping.
  ASSERT_GT(arrivedFrame, 0) << "never stopped";
  // For a stopping distance of 3 the walk must take longer than 29.8 m at full speed. Cutting
  // through the Forge would cover only 27 m and arrive too early.
  EXPECT_GT(arrivedFrame * kFrame, (32.8f - stopping) / agent.speed);
}

INSTANTIATE_TEST_SUITE_P(Distances, WalkAndStop, ::testing::Values(0.0f, 3.0f),
                         [](const ::testing::TestParamInfo<float>& tc) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so 3.0 is cast to an int to give StopAt3m.
                           return tc.param == 0 ? std::string("NoStoppingDistance")
                                                : "StopAt" + std::to_string(static_cast<int>(tc.param)) + "m";
                         });

struct FollowCase {
  bool updatePosition;
  bool updateRotation;
};

class NodeFollows : public Agents, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(NodeFollows, PositionAndRotationOnlyWhenAskedFor) {
  const FollowCase c = GetParam();
  const Vec3 start{-15, 0, -10};
  NavMeshAgent& agent = Spawn(start);
  agent.updatePosition = c.updatePosition;
  agent.updateRotation = c.updateRotation;
  engine::Transform& tr = agent.node().transform();
  // Read back after Spawn instead of reusing start, so that an adjustment made while placing the
  // agent is not mistaken for walking.
  const Vec3 startPosition = tr.position();
  ASSERT_TRUE(agent.SetDestination({15, 0, -10}));  // a straight line, +X; the node faces +Z

  float maxTurn = 0;
  engine::Quat previous = tr.rotation();
  Run(2, [&](int) {
    // Keeps the largest turn made in one frame, which is what angularSpeed limits; the final
    // rotation alone would not reveal a snap.
    maxTurn = std::max(maxTurn, engine::Angle(previous, tr.rotation()));
    previous = tr.rotation();
  });

  // Holds for all four flag combinations: the flags decide what is written to the node, not
  // whether the agent itself advances.
  EXPECT_GT(agent.nextPosition().x, start.x + 3) << "the agent walks either way";
  if (c.updatePosition)
    EXPECT_TRUE(engine::NearlyEqual(tr.position(), agent.nextPosition(), 1e-4f));
  else
    EXPECT_EQ(tr.position(), startPosition);
  if (c.updateRotation) {
    // A dot product above 0.99 means within about 8 degrees of +X, after a quarter turn from +Z.
    EXPECT_GT(engine::Dot(tr.forward(), {1, 0, 0}), 0.99f) << tr.forward().ToString();
    EXPECT_LE(maxTurn, agent.angularSpeed * kFrame + 0.01f) << "turns at most angularSpeed";
  } else {
    // Exact equality is intended, as a rotation that is not written cannot pick up rounding
    // either.
    EXPECT_EQ(tr.rotation(), engine::Quat::Identity());
  }
}

INSTANTIATE_TEST_SUITE_P(Flags, NodeFollows,
                         ::testing::Values(FollowCase{true, true}, FollowCase{true, false},
                                           FollowCase{false, true}, FollowCase{false, false}),
                         [](const ::testing::TestParamInfo<FollowCase>& tc) {
                           return std::string(tc.param.updatePosition ? "Position" : "NoPosition") +
                                  (tc.param.updateRotation ? "AndRotation" : "NorRotation");
                         });

// A character that moves its node itself and hands the position to its agent after every frame,
// as the player and the enemies do.
class SelfMovingCharacter : public Agents, public ::testing::WithParamInterface<bool> {};

TEST_P(SelfMovingCharacter, IsHeldAtTheForgeWallOnlyWhenTheAgentWritesThePosition) {
  const bool updatePosition = GetParam();
  NavMeshAgent& agent = Spawn({-12, 0, 1});
  agent.updatePosition = updatePosition;
  engine::Transform& tr = agent.node().transform();
  // In all 120 * 0.2 = 24 m, enough to carry an unhindered node from x = -12 through the Forge to
  // x = 12.
  for (int frame = 0; frame < 120; ++frame) {  // 0.2 m a frame, straight at the Forge
    tr.SetPosition(tr.position() + Vec3{0.2f, 0, 0});
    t.Step(kFrame);
    // Comes after the step, so the agent is handed the position the node has at the end of the
    // frame. When the agent writes the position, the next 0.2 m starts from the wall again;
    // otherwise the node runs on while the agent stays behind.
    agent.SetNextPosition(tr.position());
  }
  // The agent's centre stops one radius short of the wall: -(5 + 0.5) = -5.5, give or take a
  // voxel.
  EXPECT_NEAR(agent.nextPosition().x, -(nav_test::kForgeHalf + nav_test::kRadius), kEdge);
  // The push is square to the wall, so there is no sideways part to slide along it.
  EXPECT_NEAR(agent.nextPosition().z, 1, 0.01f);
  if (updatePosition)
    EXPECT_TRUE(engine::NearlyEqual(tr.position(), agent.nextPosition(), 1e-4f)) << tr.position().ToString();
  else
    EXPECT_NEAR(tr.position().x, -12 + 24, 0.01f) << "the node is the character's own";
}

INSTANTIATE_TEST_SUITE_P(UpdatePosition, SelfMovingCharacter, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& tc) {
                           return std::string(tc.param ? "AgentWritesThePosition" : "CharacterMovesItself");
                         });

TEST_F(Agents, AnAgentOnTheFlatGroundStandsOnItNotACellAboveIt) {
  // Voxels put the floor's surface at the top of its cell (the cell height is half of the cell
  // size, agentRadius / 2 by default): unlowered, the mesh would float a cell above the ground.
  NavMeshAgent& agent = Spawn({-15, 0, -10});
  t.Step(kFrame);
  ASSERT_TRUE(agent.isOnNavMesh());
  // The tolerance must stay well below one cell height, or a mesh floating a cell above the ground
  // would pass.
  EXPECT_NEAR(agent.nextPosition().y, 0, 0.02f);
  EXPECT_NEAR(agent.node().transform().position().y, 0, 0.02f);
}

TEST_F(Agents, WarpMovesOntoTheMeshOrChangesNothing) {
  NavMeshAgent& agent = Spawn({-15, 0, -10});
  ASSERT_TRUE(agent.SetDestination({15, 0, -10}));
  t.Step(kFrame);

  // The target hangs half a metre above the ground, so the expected y of 0 shows that the warp
  // snaps to the mesh instead of taking the point as given.
  ASSERT_TRUE(agent.Warp({30, 0.5f, 1}));
  EXPECT_TRUE(engine::NearlyEqual(agent.nextPosition(), {30, 0, 1}, 0.15f))
      << agent.nextPosition().ToString();
  EXPECT_TRUE(engine::NearlyEqual(agent.node().transform().position(), agent.nextPosition(), 1e-4f));
  EXPECT_FALSE(agent.hasPath()) << "a warp ends the walk";
  EXPECT_TRUE(std::isinf(agent.remainingDistance()));

  const Vec3 before = agent.nextPosition();
  // This point is far beyond the ground's edge, near x = 40, so there is no mesh to land on and
  // the agent must keep its exact position.
  EXPECT_FALSE(agent.Warp({100, 0, 100}));
  EXPECT_EQ(agent.nextPosition(), before);
  EXPECT_TRUE(agent.isOnNavMesh());

  // The next target is a good one, so the refusal can only come from the agent being disabled.
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.Warp({10, 0, 10}));
  EXPECT_EQ(agent.node().transform().position(), before);
}

TEST_F(Agents, DisablingStopsTheAgentAndEnablingPlacesItWhereTheNodeIs) {
  NavMeshAgent& agent = Spawn({-15, 0, -10});
  ASSERT_TRUE(agent.SetDestination({15, 0, -10}));
  t.Frames(30, kFrame);
  agent.SetEnabled(false);
  // Taken after disabling, so the 30 frames that follow must not move the node at all.
  const Vec3 stopped = agent.node().transform().position();
  t.Frames(30, kFrame);
  EXPECT_EQ(agent.node().transform().position(), stopped);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.SetDestination({15, 0, -10}));

  // As an enemy is placed: move the node, then enable the agent.
  agent.node().transform().SetPosition({0, 0, 30});
  // The agent was last some 40 m from here, so landing at the new spot shows that enabling reads
  // the node's position afresh.
  agent.SetEnabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(engine::NearlyEqual(agent.nextPosition(), {0, 0, 30}, 0.15f))
      << agent.nextPosition().ToString();
}

TEST_F(Agents, MovingTheNodeDirectlyMovesTheAgent) {
  NavMeshAgent& agent = Spawn({-15, 0, -10});
  // Neither Warp nor SetNextPosition is called: the agent has to notice by itself that its node
  // was moved, in time for the path planned on the next line.
  agent.node().transform().SetPosition({10, 0, 10});
  ASSERT_TRUE(agent.SetDestination({15, 0, 10}));
  t.Step(kFrame);
  EXPECT_GT(agent.node().transform().position().x, 9.9f) << "walks from where the node is, not where it was";
  // Three seconds for a walk of 5 m, with no obstacle in between.
  t.Frames(180, kFrame);
  EXPECT_LT(Horizontal(agent.node().transform().position(), {15, 0, 10}), 0.01f);
}

TEST_F(Agents, ReplanAroundAnObstacleBakedIntoTheWayMidWalk) {
  NavMeshAgent& agent = Spawn({-20, 0, -15});
  const Vec3 target{20, 0, -15};
  ASSERT_TRUE(agent.SetDestination(target));
  t.Frames(120, kFrame);
  // The Forge will reach from x = 0 to 10, so its clearance starts at -0.5. Being west of -5
  // leaves the agent room to turn aside and keeps it out of the new obstacle.
  ASSERT_LT(agent.node().transform().position().x, -5) << "still short of where the Forge will stand";

  // The Forge moves into the straight line and the level bakes again.
  engine::Node* forge = t.world().FindNode("Forge");
  ASSERT_NE(forge, nullptr);
  const Vec3 forgeAt{5, 3, -15};
  forge->transform().SetPosition(forgeAt);
  // Moving the node does not change the mesh until this bake. SetDestination is not called again,
  // so the agent must keep its target and plan anew on its own.
  ASSERT_TRUE(surface->Bake());

  Run(20, [&](int frame) {
    // DistanceToForge measures from a Forge at the origin, so the position is shifted back by the
    // Forge's x and z; y stays as it is.
    Vec3 p = agent.node().transform().position() - Vec3{forgeAt.x, 0, forgeAt.z};
    ASSERT_GE(nav_test::DistanceToForge(p), nav_test::kForgeClearance) << "frame " << frame;
  });
  EXPECT_LT(Horizontal(agent.node().transform().position(), target), 0.01f);
}

TEST(AgentWithoutMesh, WaitsForASurfaceToBake) {
  testing_support::TestEngine t;
  NavMeshAgent* agent = nullptr;
  t.LoadScene([&](engine::World& world) {
    engine::Node& node = world.CreateNode("Agent");
    node.transform().SetPosition({10, 0, 10});
    agent = &node.AddComponent<NavMeshAgent>();
  });
  t.Step(kFrame);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({15, 0, 10}));

  {
    // The braces matter: the batch must close before the step below, so that the level is complete
    // when the surface bakes.
    engine::World::Batch batch(t.world());  // as Instantiate does: sources exist before the bake
    nav_test::BuildLevel(t.world());
  }
  t.Step(kFrame);
  // Nothing has touched the agent since it was created; it takes its place on the new mesh within
  // a single step.
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({15, 0, 10}));
}

}  // namespace
