#pragma once
// The physics tests' scene and fixture: a deterministic engine whose frames last exactly one
// physics step (0.02 s), builders for the usual bodies and colliders, a listener component that
// records every contact call in order, the ways a touching pair can come apart (shared by the
// trigger and collision tests), and a capture of assert failures.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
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

// One physics step, seconds: the engine's fixed step, and one test frame.
inline constexpr float kStep = 0.02f;
// The whole steps in `seconds`, rounded.
inline int StepsIn(float seconds) {
  return static_cast<int>(seconds / kStep + 0.5f);
}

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

// A physics scene on a test engine (an empty scene is loaded into it): builders and stepping.
// PhysicsTest is one on its own engine; a test of several engines makes one on each.
class PhysicsScene {
 public:
  explicit PhysicsScene(testing_support::TestEngine& engine) : m_engine(engine) {
    engine.LoadScene([](engine::World&) {});
  }

  engine::World& world() { return m_engine.world(); }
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
    return WithCollider<engine::BoxCollider>(name, position, kind, trigger, layer,
                                             [&](engine::BoxCollider& box) { box.SetSize(size); });
  }

  engine::Node& Sphere(const std::string& name, Vec3 position, float radius, BodyKind kind = BodyKind::None,
                       bool trigger = false, int layer = 0) {
    return WithCollider<engine::SphereCollider>(
        name, position, kind, trigger, layer,
        [&](engine::SphereCollider& sphere) { sphere.SetRadius(radius); });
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
  void Steps(int n) { m_engine.Frames(n, kStep); }
  void Seconds(float s) { Steps(StepsIn(s)); }
  // Steps until done() holds after a step, for at most `limit` seconds; returns the simulated
  // seconds that took, or -1.
  template <class Done>
  float SecondsUntil(float limit, Done done) {
    for (int step = 1; step <= StepsIn(limit); ++step) {
      Steps(1);
      if (done()) return kStep * static_cast<float>(step);
    }
    return -1;
  }

 private:
  template <class C, class Shape>
  engine::Node& WithCollider(const std::string& name, Vec3 position, BodyKind kind, bool trigger, int layer,
                             Shape shape) {
    engine::Node& n = MakeNode(name, position, layer);
    AddBody(n, kind);
    auto& collider = n.AddComponent<C>();
    shape(collider);
    collider.SetIsTrigger(trigger);
    return n;
  }

  testing_support::TestEngine& m_engine;
};

// The fixture's own engine, a base of its own so that it exists before the scene on it.
struct OwnEngine {
  testing_support::TestEngine t;
};

// Gravity and the layer matrix are the engine's world's own: each test starts from the defaults.
class PhysicsTest : public ::testing::Test, public OwnEngine, public PhysicsScene {
 public:
  PhysicsTest() : PhysicsScene(t) {}
};

inline std::vector<std::string> Events(std::initializer_list<const char*> list) {
  return {list.begin(), list.end()};
}

// A way for a touching pair to come apart: act() takes `leaving` away from `staying`.
struct Departure {
  const char* name;
  std::function<void(PhysicsTest&, engine::Node& staying, engine::Node& leaving)> act;
  bool endAtOnce;       // the staying side hears of the end inside the call itself
  bool leavingToldToo;  // the leaving node hears of the end too
};

// The ways every kind of pair comes apart, then the extra ones of a kind.
inline std::vector<Departure> Departures(std::initializer_list<Departure> extra) {
  using engine::Node;
  std::vector<Departure> all{
      {"LeavingColliderDisabled",
       [](PhysicsTest&, Node&, Node& l) { l.GetComponent<engine::Collider>()->SetEnabled(false); }, true,
       true},
      {"StayingColliderDisabled",
       [](PhysicsTest&, Node& s, Node&) { s.GetComponent<engine::Collider>()->SetEnabled(false); }, true,
       true},
      {"LeavingNodeDeactivated", [](PhysicsTest&, Node&, Node& l) { l.SetActive(false); }, true, false},
      {"LeavingNodeDestroyedAtEndOfFrame", [](PhysicsTest& f, Node&, Node& l) { f.world().Destroy(l); },
       false, false},
      {"LeavingNodeDestroyedNow", [](PhysicsTest& f, Node&, Node& l) { f.world().DestroyImmediate(l); }, true,
       false},
      {"LeavingColliderComponentDestroyed",
       [](PhysicsTest& f, Node&, Node& l) { f.world().Destroy(*l.GetComponent<engine::Collider>()); }, false,
       false},
      {"LeavingNodeMovedToAnIgnoredLayer",
       [](PhysicsTest&, Node&, Node& l) {
         engine::Physics::IgnoreLayerCollision(0, 5);
         l.SetLayer(5);
       },
       false, true},
      {"LayersStopColliding", [](PhysicsTest&, Node&, Node&) { engine::Physics::IgnoreLayerCollision(0, 0); },
       true, true},
      {"LeavingBodyDisabled",
       [](PhysicsTest&, Node&, Node& l) { l.GetComponent<engine::Rigidbody>()->SetEnabled(false); }, true,
       true},
  };
  all.insert(all.end(), extra);
  return all;
}

inline std::string DepartureName(const ::testing::TestParamInfo<Departure>& info) {
  return info.param.name;
}

// Collects assert failures, instead of the default abort, while it lives.
class AssertCapture {
 public:
  AssertCapture() {
    m_previous =
        engine::SetAssertHandler([this](const engine::AssertFailure& f) { messages.push_back(f.message); });
  }
  ~AssertCapture() { engine::SetAssertHandler(std::move(m_previous)); }
  AssertCapture(const AssertCapture&) = delete;
  AssertCapture& operator=(const AssertCapture&) = delete;

  std::vector<std::string> messages;

 private:
  engine::AssertHandler m_previous;
};

}  // namespace physics_test
