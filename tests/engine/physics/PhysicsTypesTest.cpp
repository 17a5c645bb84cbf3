// The physics components in the reflection registry: their module, their authored members, and
// that a member set through the registry reaches the simulation.
#include "PhysicsFixture.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflection/Reflection.h"

namespace physics_test {
namespace {

using engine::reflection::Registry;

// Keeps the registry's order, so the comparisons below fail when an authored member is added,
// dropped, renamed or moved. Members that are not authored are left out.
std::vector<std::string> AuthoredNames(std::string_view type) {
  std::vector<std::string> names;
  for (const auto& m : Registry::Members(Registry::FindType(type)))
    if (m.authored) names.push_back(m.name);
  return names;
}

TEST(PhysicsTypes, RegisterTheComponentsWithTheirAuthoredFieldsInOneModule) {
  engine::RegisterPhysicsTypes();
  // The second call is deliberate: registering again must not list a type twice, which the exact
  // list of types below would reveal.
  engine::RegisterPhysicsTypes();
  const auto* module = Registry::FindModule("Engine.Physics");
  // Stops here on null, as the module is dereferenced next.
  ASSERT_NE(module, nullptr);
  std::vector<std::string> types;
  for (const auto& t : module->types) types.push_back(Registry::FullName(t));
  EXPECT_EQ(types, (std::vector<std::string>{"Engine.Collider", "Engine.BoxCollider", "Engine.SphereCollider",
                                             "Engine.CapsuleCollider", "Engine.MeshCollider",
                                             "Engine.Rigidbody", "Engine.CharacterJoint", "Engine.Ragdoll"}));
  EXPECT_EQ(AuthoredNames("Engine.BoxCollider"),
            (std::vector<std::string>{"enabled", "isTrigger", "center", "size"}));
  EXPECT_EQ(AuthoredNames("Engine.CapsuleCollider"),
            (std::vector<std::string>{"enabled", "isTrigger", "center", "radius", "height", "direction"}));
  EXPECT_EQ(AuthoredNames("Engine.Rigidbody"),
            (std::vector<std::string>{"enabled", "mass", "drag", "angularDrag", "useGravity", "isKinematic",
                                      "maxDepenetrationVelocity", "sleepVelocity", "sleepAngularVelocity",
                                      "maxAngularVelocity"}));
  EXPECT_EQ(
      AuthoredNames("Engine.CharacterJoint"),
      (std::vector<std::string>{"enabled", "connectedBody", "anchor", "axis", "swingAxis", "lowTwistLimit",
                                "highTwistLimit", "swing1Limit", "swing2Limit", "enableCollision"}));
  EXPECT_EQ(AuthoredNames("Engine.Ragdoll"), (std::vector<std::string>{"enabled", "bodies", "simulated"}));
}

// Follows the path of loaded content: a component is created by type, copied onto a node, and then
// changed by member name.
TEST_F(PhysicsTest, MembersSetThroughTheRegistryReachTheSimulation) {
  engine::RegisterPhysicsTypes();
  engine::Node& ball = MakeNode("Ball", {0, 0, 5});
  auto component = Registry::CreateComponent(Registry::FindType("Engine.SphereCollider"));
  ASSERT_NE(component, nullptr);
  // The created component belongs to no node; the copy on the ball is the one that counts. The
  // cast holds because the type asked for was SphereCollider.
  auto& sphere = static_cast<engine::SphereCollider&>(ball.AddComponentCopy(*component));
  auto radius = Registry::FindMember(Registry::FindType("Engine.SphereCollider"), "radius");
  ASSERT_TRUE(radius);
  // Set after the collider is on its node, so the new radius has to reach a shape already in use.
  EXPECT_TRUE(radius->Set(sphere, 2.0));  // a content file's number is a double
  auto hit = engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  // The ball's centre is 5 m away and its radius is now 2, so the ray meets it at 3.
  EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
