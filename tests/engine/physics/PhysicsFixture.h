#pragma once
// A stepping fixture for the physics tests: a deterministic engine whose frames last exactly one
// physics step (0.02 s), builders for the usual bodies and colliders, and a listener component
// that records every contact call in order.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestEngine.h"

namespace physics_test {

using engine::Vec3;

// Records contact calls as "enter X", "exit X", "hit X" and "part X" (X: the other collider's node).
class ContactLog final : public engine::Component {
  SPINFORGE_COMPONENT(ContactLog)

  std::vector<std::string> events;
  std::vector<engine::Collision> collisions;  // copies; the pointers inside are for comparison only
  std::function<void(engine::Collider&)> onEnter;
  std::function<void(engine::Collider&)> onExit;
  std::function<void(const engine::Collision&)> onHit;
  std::function<void(const engine::Collision&)> onPart;
  std::vector<engine::Collision> ends;  // copies, as collisions

  void OnTriggerBegin(engine::Collider& other) override {
    events.push_back("enter " + other.node().name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerEnd(engine::Collider& other) override {
    events.push_back("exit " + other.node().name());
    if (onExit) onExit(other);
  }
  void OnCollisionBegin(const engine::Collision& collision) override {
    events.push_back("hit " + collision.collider->node().name());
    collisions.push_back(collision);
    if (onHit) onHit(collision);
  }
  void OnCollisionEnd(const engine::Collision& collision) override {
    events.push_back("part " + collision.collider->node().name());
    ends.push_back(collision);
    if (onPart) onPart(collision);
  }
};

enum class BodyKind { None, Kinematic, Dynamic };

class PhysicsTest : public ::testing::Test {
 public:
  // Gravity and the layer matrix are the engine's world's own: each test starts from the defaults.
  void SetUp() override { t.LoadScene([](engine::World&) {}); }

  engine::World& world() { return t.world(); }
  engine::PhysicsWorld* physics() { return engine::PhysicsWorld::Find(world()); }

  engine::Node& MakeNode(const std::string& name, Vec3 position = {}, int layer = 0) {
    engine::Node& n = world().CreateNode(name);
    n.transform().SetPosition(position);
    n.SetLayer(layer);
    return n;
  }

  engine::Rigidbody* AddBody(engine::Node& n, BodyKind kind) {
    if (kind == BodyKind::None) return nullptr;
    auto& body = n.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(kind == BodyKind::Kinematic);
    return &body;
  }

  engine::Node& Box(const std::string& name, Vec3 position, Vec3 size, BodyKind kind = BodyKind::None,
                    bool trigger = false, int layer = 0) {
    engine::Node& n = MakeNode(name, position, layer);
    AddBody(n, kind);
    auto& box = n.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return n;
  }

  engine::Node& Sphere(const std::string& name, Vec3 position, float radius, BodyKind kind = BodyKind::None,
                       bool trigger = false, int layer = 0) {
    engine::Node& n = MakeNode(name, position, layer);
    AddBody(n, kind);
    auto& sphere = n.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetIsTrigger(trigger);
    return n;
  }

  // A static slab whose top face is at y = 0.
  engine::Node& Ground(int layer = 0) {
    return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, BodyKind::None, false, layer);
  }

  static ContactLog& Log(engine::Node& n) {
    if (auto* log = n.GetComponent<ContactLog>()) return *log;
    return n.AddComponent<ContactLog>();
  }

  // One frame is one physics step.
  void Steps(int n) { t.Frames(n, 0.02); }
  void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

  testing_support::TestEngine t;
};

inline std::vector<std::string> Events(std::initializer_list<const char*> list) {
  return {list.begin(), list.end()};
}

}  // namespace physics_test
