// Two engines side by side (a test and its fixture, a benchmark and a preview): each world has its
// own bodies, gravity and layer matrix, the static queries and settings act on the current engine's
// world only, and a world that goes takes its physics state with it.
#include <memory>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Node;
using engine::Physics;
using engine::Rigidbody;

constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

// Each engine's scene: a ground on layer 0 with its top at y = 0, a ball on layer 5 resting on it,
// and a free ball high above it, all at the same places in both worlds.
struct Arena {
  explicit Arena(testing_support::TestEngine& engine) : scene(engine) {
    scene.Ground();
    resting = &scene.Sphere("Resting", {0, 0.5f, 0}, 0.5f, BodyKind::Dynamic, false, 5);
    falling = &scene.Sphere("Falling", {10, 50, 0}, 0.5f, BodyKind::Dynamic);
  }
  Rigidbody& Body(Node* n) { return *n->GetComponent<Rigidbody>(); }

  PhysicsScene scene;
  Node* resting;
  Node* falling;
};

TEST(SeparateWorlds, EachEngineKeepsItsOwnBodiesGravityAndLayers) {
  // The first engine's settings are made while it is current; the second then becomes current.
  testing_support::TestEngine first;
  Arena a(first);
  Physics::SetGravity({0, -2, 0});
  Physics::IgnoreLayerCollision(0, 5);
  testing_support::TestEngine second;
  Arena b(second);

  EXPECT_EQ(Physics::gravity(), kDefaultGravity) << "the second world starts from the defaults";
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 5));
  EXPECT_EQ(engine::PhysicsWorld::SettingsOf(first.world()).gravity(), (Vec3{0, -2, 0}));

  // Half a second each. In the first world the resting ball falls through its ground (layers 0 and
  // 5 do not collide there) at 2 m/s²: v = 2 × 0.5 = 1 m/s; in the second it stays on the ground.
  a.scene.Seconds(0.5f);
  b.scene.Seconds(0.5f);
  EXPECT_NEAR(a.Body(a.falling).velocity().y, -1.0f, 0.01f);
  EXPECT_NEAR(a.Body(a.resting).velocity().y, -1.0f, 0.01f) << "fell through the ground it ignores";
  EXPECT_NEAR(b.Body(b.falling).velocity().y, -4.905f, 0.01f);
  EXPECT_NEAR(b.resting->transform().position().y, 0.5f, 0.02f) << "held by its own ground";

  // A gravity set now (in the second, current world) reaches the second world's bodies only.
  Physics::SetGravity({});
  a.scene.Seconds(0.5f);
  b.scene.Seconds(0.5f);
  EXPECT_NEAR(a.Body(a.falling).velocity().y, -2.0f, 0.01f);
  EXPECT_NEAR(b.Body(b.falling).velocity().y, -4.905f, 0.01f);

  // A ray down through the resting balls' place: the static query is the second world's and meets
  // its ball (top at y = 1); the first world's own query meets its ground, its ball having fallen.
  auto hit = Physics::Raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->node().world(), &second.world());
  EXPECT_NEAR(hit->distance, 4.0f, 0.02f);
  auto own = a.scene.physics()->Raycast({0, 5, 0}, {0, -1, 0}, 10, engine::kAllLayers,
                                        engine::QueryTriggers::Collide);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->collider->node().world(), &first.world());
  EXPECT_EQ(own->collider->node().name(), "Ground");
  EXPECT_NEAR(own->distance, 5.0f, 0.02f);
  for (engine::Collider* c : Physics::OverlapSphere({0, 0, 0}, 100))
    EXPECT_EQ(c->node().world(), &second.world()) << c->node().name();
}

TEST(SeparateWorlds, AWorldThatGoesTakesItsPhysicsStateWithIt) {
  {
    testing_support::TestEngine gone;
    Arena a(gone);
    Physics::SetGravity({0, 0, 5});
    Physics::IgnoreLayerCollision(0, 5);
    a.scene.Seconds(0.2f);
    ASSERT_NE(a.scene.physics(), nullptr);
  }
  testing_support::TestEngine next;
  EXPECT_EQ(Physics::gravity(), kDefaultGravity);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 5));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 100).empty());
  Arena b(next);
  b.scene.Seconds(0.5f);
  EXPECT_NEAR(b.Body(b.falling).velocity().y, -4.905f, 0.01f);
  EXPECT_NEAR(b.resting->transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(b.scene.physics()->bodyCount(), 2u) << "nothing of the world that went is left";
  EXPECT_EQ(b.scene.physics()->colliderCount(), 3u);
}

}  // namespace
}  // namespace physics_test
