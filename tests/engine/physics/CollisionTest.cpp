// Solid contacts: collision begin once with the other collider and contact points, the pair rules
// for solid colliders, and the layer collision matrix.
#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace physics_test {
namespace {

using engine::Node;

TEST_F(PhysicsTest, FallingBoxHitsTheGroundOnceWithContactsOnTheGround) {
  Node& ground = Ground();
  Node& crate = Box("Crate", {0, 2, 0}, {1, 1, 1}, BodyKind::Dynamic);
  auto& crateLog = Log(crate);
  auto& groundLog = Log(ground);
  Seconds(3);

  ASSERT_EQ(crateLog.events, Events({"hit Ground"})) << "resting on the ground begins nothing more";
  EXPECT_EQ(groundLog.events, Events({"hit Crate"}));
  const engine::Collision& hit = crateLog.collisions.front();
  EXPECT_EQ(hit.thisCollider, crate.GetComponent<engine::Collider>());
  EXPECT_EQ(hit.collider, ground.GetComponent<engine::Collider>());
  EXPECT_EQ(hit.rigidbody, nullptr) << "the ground is static";
  ASSERT_FALSE(hit.contacts.empty());
  for (const engine::ContactPoint& p : hit.contacts) {
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_LE(std::abs(p.point.x), 0.55f);
    EXPECT_GT(p.normal.y, 0.99f) << "from the ground towards the crate";
  }
  EXPECT_LT(hit.relativeVelocity.y, -3.0f) << "it came down at about 5.5 m/s";
  const engine::Collision& mirrored = groundLog.collisions.front();
  EXPECT_LT(mirrored.contacts.front().normal.y, -0.99f);
  EXPECT_EQ(mirrored.rigidbody, crate.GetComponent<engine::Rigidbody>());
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, SolidPairsNeedAMovingBody) {
  // A kinematic body sweeping through a static wall and another kinematic body: nothing is told and
  // nothing moves, as neither can push the other.
  Node& wall = Box("Wall", {}, {1, 4, 4});
  Node& other = Sphere("Other", {0, 0, 0.5f}, 0.5f, BodyKind::Kinematic);
  Node& mover = Sphere("Mover", {-3, 0, 0}, 0.5f, BodyKind::Kinematic);
  auto& log = Log(mover);
  auto& wallLog = Log(wall);
  for (int i = 0; i <= 30; ++i) {
    mover.transform().SetPosition({-3.0f + 0.2f * i, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(log.events, Events({}));
  EXPECT_EQ(wallLog.events, Events({}));
  EXPECT_TRUE(engine::NearlyEqual(other.transform().position(), {0, 0, 0.5f}));
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOnesAndBothAreTold) {
  engine::Physics::SetGravity({});
  Node& ball = Sphere("Ball", {0, 0, 0}, 0.5f, BodyKind::Dynamic);
  Node& paddle = Box("Paddle", {-2, 0, 0}, {0.5f, 2, 2}, BodyKind::Kinematic);
  auto& ballLog = Log(ball);
  auto& paddleLog = Log(paddle);
  for (int i = 1; i <= 25; ++i) {
    paddle.transform().SetPosition({-2.0f + 0.06f * i, 0, 0});  // 3 m/s
    Steps(1);
  }
  EXPECT_EQ(ballLog.events, Events({"hit Paddle"}));
  EXPECT_EQ(paddleLog.events, Events({"hit Ball"}));
  EXPECT_GT(ball.GetComponent<engine::Rigidbody>()->velocity().x, 2.0f) << "the paddle pushed it along";
}

struct MatrixCase {
  const char* name;
  int crateLayer;
  int groundLayer;
  std::vector<std::pair<int, int>> ignored;
  bool lands;
};

class LayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(LayerMatrix, BodiesCollideOnlyOnLayersThatDo) {
  const MatrixCase& c = GetParam();
  for (auto [a, b] : c.ignored) engine::Physics::IgnoreLayerCollision(a, b);
  Ground(c.groundLayer);
  Node& crate = Box("Crate", {0, 1, 0}, {1, 1, 1}, BodyKind::Dynamic, false, c.crateLayer);
  auto& log = Log(crate);
  Seconds(1);
  if (c.lands) {
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(log.events, Events({"hit Ground"}));
  } else {
    EXPECT_LT(crate.transform().position().y, -2.0f) << "fell through";
    EXPECT_EQ(log.events, Events({}));
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrix,
                         ::testing::Values(MatrixCase{"AllCollideByDefault", 8, 9, {}, true},
                                           MatrixCase{"IgnoredPair", 8, 9, {{8, 9}}, false},
                                           MatrixCase{"IgnoredPairIsSymmetric", 8, 9, {{9, 8}}, false},
                                           MatrixCase{"OtherPairIgnored", 8, 9, {{8, 10}, {11, 9}}, true},
                                           MatrixCase{"SameLayerIgnored", 10, 10, {{10, 10}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, LayerMatrixAnswersAndRejectsLayersOutsideTheRange) {
  engine::Physics::IgnoreLayerCollision(7, 12);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(12, 7));
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(7, 8));
  EXPECT_EQ(engine::Physics::CollisionMaskOf(7), ~(1u << 12));
  engine::Physics::IgnoreLayerCollision(12, 7, false);
  EXPECT_EQ(engine::Physics::CollisionMaskOf(7), engine::kAllLayers);

  engine::Log::ClearCaptured();
  engine::Physics::IgnoreLayerCollision(3, 40);
  auto lines = engine::Log::Captured();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().message.find("outside 0..31"), std::string::npos);
  EXPECT_EQ(engine::Physics::CollisionMaskOf(40), 0u);
}

TEST_F(PhysicsTest, BodyOnAnIgnoredLayerStartsFallingWhenItsLayerChanges) {
  Ground(9);
  Node& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, BodyKind::Dynamic, false, 8);
  Seconds(1);
  ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(crate.GetComponent<engine::Rigidbody>()->IsSleeping() ||
              crate.GetComponent<engine::Rigidbody>()->velocity().Length() < 0.1f);
  engine::Physics::IgnoreLayerCollision(7, 9);
  crate.SetLayer(7);
  Seconds(1);
  EXPECT_LT(crate.transform().position().y, -1.0f) << "a resting body wakes when the floor stops holding it";
}

}  // namespace
}  // namespace physics_test
