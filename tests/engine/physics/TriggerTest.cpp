// Trigger contacts: enter once, stay silent, exit once, judged by the shapes themselves; and the
// exits owed when a collider inside goes away in any of the ways it can.
#include <cmath>
#include <tuple>

#include "PhysicsFixture.h"
#include "engine/core/Time.h"

namespace physics_test {
namespace {

using engine::Node;

TEST_F(PhysicsTest, TriggerEntersOnceStaysSilentAndExitsOnceByShapeNotBounds) {
  Node& zone = Sphere("Zone", {}, 1.0f, BodyKind::None, /*trigger=*/true);
  Node& mover = Sphere("Mover", {3, 3, 0}, 0.5f, BodyKind::Kinematic);
  auto& zoneLog = Log(zone);
  auto& moverLog = Log(mover);

  // Along the diagonal the boxes around the two spheres overlap from 2.12 m apart, the spheres
  // themselves only from 1.5 m.
  struct Stop {
    // Distance between the two centres. The lists beside it hold everything logged since the test
    // began, because the logs are not cleared between stops.
    float distance;
    std::vector<std::string> zone;
    std::vector<std::string> mover;
  };
  // The 2 m stop on the way in has overlapping bounds (2 / √2 = 1.41 m on each axis, under 1.5)
  // but no touching spheres, so it must log nothing. The way out crosses 1.5 m between 1.45 and
  // 1.6, and only there may the exit appear.
  const std::vector<Stop> path = {
      {3.0f, {}, {}},
      {2.0f, {}, {}},
      {1.45f, Events({"enter Mover"}), Events({"enter Zone"})},
      {1.0f, Events({"enter Mover"}), Events({"enter Zone"})},
      {0.2f, Events({"enter Mover"}), Events({"enter Zone"})},
      {1.45f, Events({"enter Mover"}), Events({"enter Zone"})},
      {1.6f, Events({"enter Mover", "exit Mover"}), Events({"enter Zone", "exit Zone"})},
      {2.0f, Events({"enter Mover", "exit Mover"}), Events({"enter Zone", "exit Zone"})},
  };
  const Vec3 diagonal = Vec3{1, 1, 0}.Normalized();
  for (const Stop& stop : path) {
    mover.transform().SetPosition(diagonal * stop.distance);
    // Several steps at each stop, so that an enter or exit repeated on every step would show up as
    // extra entries.
    Steps(3);
    EXPECT_EQ(zoneLog.events, stop.zone) << "at " << stop.distance << " m";
    EXPECT_EQ(moverLog.events, stop.mover) << "at " << stop.distance << " m";
  }
}

class TriggerLeave : public PhysicsTest, public ::testing::WithParamInterface<Departure> {};

TEST_P(TriggerLeave, ColliderGoingAwayWhileInsideEndsThePairOnce) {
  const Departure& c = GetParam();
  Node& zone = Box("Zone", {}, {4, 4, 4}, BodyKind::None, /*trigger=*/true);
  Node& mover = Sphere("Mover", {0.5f, 0, 0}, 0.5f, BodyKind::Kinematic);
  auto& zoneLog = Log(zone);
  // Held by handle because a departure may destroy the mover and its log with it; a plain
  // reference would then dangle.
  engine::Handle<ContactLog> moverLog = &Log(mover);
  Steps(2);
  ASSERT_EQ(zoneLog.events, Events({"enter Mover"}));
  ASSERT_EQ(moverLog->events, Events({"enter Zone"}));

  c.act(*this, zone, mover);
  // Checked before the next step, since afterwards an exit sent by the call and one sent by the
  // step would look the same.
  if (c.endAtOnce) {
    EXPECT_EQ(zoneLog.events, Events({"enter Mover", "exit Mover"})) << "told inside the call";
  }
  // Further steps must not report the same exit a second time.
  Steps(5);
  EXPECT_EQ(zoneLog.events, Events({"enter Mover", "exit Mover"}));
  // Empty when the log went away with its node; then there is nothing left to ask on that side.
  if (ContactLog* log = moverLog.Get()) {
    if (c.leavingToldToo) {
      EXPECT_EQ(log->events, Events({"enter Zone", "exit Zone"}));
    } else {
      EXPECT_EQ(log->events, Events({"enter Zone"}));
    }
  }
}

// Adds a departure in which nothing leaves: both colliders stay in place and the zone merely stops
// being a trigger. That still ends the pair, inside the call and for both sides.
INSTANTIATE_TEST_SUITE_P(
    Reasons, TriggerLeave,
    ::testing::ValuesIn(Departures({
        {"StayingTriggerTurnedSolid",
         [](PhysicsTest&, Node& z, Node&) { z.GetComponent<engine::Collider>()->SetIsTrigger(false); }, true,
         true},
    })),
    DepartureName);

TEST_F(PhysicsTest, ColliderSwitchedOffAndOnInsideExitsAndEntersAgain) {
  Node& zone = Box("Zone", {}, {4, 4, 4}, BodyKind::None, true);
  Node& mover = Sphere("Mover", {}, 0.5f, BodyKind::Kinematic);
  auto& log = Log(zone);
  Steps(2);
  auto* collider = mover.GetComponent<engine::Collider>();
  // No step runs between the two calls, so comparing overlaps from step to step would see no
  // change. The exit and the second enter are expected all the same.
  collider->SetEnabled(false);
  collider->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(log.events, Events({"enter Mover", "exit Mover", "enter Mover"}));
}

struct PairRule {
  const char* name;
  BodyKind aBody;
  bool aTrigger;
  BodyKind bBody;
  bool bTrigger;
  // Whether both sides hear of the overlap; there is no case in which only one of them does.
  bool reported;
};

class TriggerPairRules : public PhysicsTest, public ::testing::WithParamInterface<PairRule> {};

TEST_P(TriggerPairRules, PairNeedsATriggerAndABody) {
  const PairRule& r = GetParam();
  // Without gravity a dynamic body stays inside the other shape for all three steps.
  engine::Physics::SetGravity({});
  Node& a = Box("A", {}, {1, 1, 1}, r.aBody, r.aTrigger);
  Node& b = Sphere("B", {0.3f, 0, 0}, 0.5f, r.bBody, r.bTrigger);
  auto& logA = Log(a);
  auto& logB = Log(b);
  Steps(3);
  EXPECT_EQ(logA.events, r.reported ? Events({"enter B"}) : Events({}));
  EXPECT_EQ(logB.events, r.reported ? Events({"enter A"}) : Events({}));
}

// The first two cases have a trigger but no body and stay silent. One body is enough on either
// side, the trigger's own included, and two triggers report each other as long as a body is
// involved.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerPairRules,
    ::testing::Values(
        PairRule{"StaticTriggerAndStaticSolid", BodyKind::None, true, BodyKind::None, false, false},
        PairRule{"StaticTriggers", BodyKind::None, true, BodyKind::None, true, false},
        PairRule{"StaticTriggerAndKinematic", BodyKind::None, true, BodyKind::Kinematic, false, true},
        PairRule{"StaticTriggerAndDynamic", BodyKind::None, true, BodyKind::Dynamic, false, true},
        PairRule{"KinematicTriggerAndStatic", BodyKind::Kinematic, true, BodyKind::None, false, true},
        PairRule{"KinematicTriggers", BodyKind::Kinematic, true, BodyKind::Kinematic, true, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Records the hooks of one frame in order, to see where contacts land in the frame.
class FrameOrder final : public engine::Component {
  SPINFORGE_COMPONENT(FrameOrder)
  std::vector<std::string>* out = nullptr;
  // The hooks write through the pointer unchecked, so it has to be set before the first frame
  // runs.
  void FixedUpdate() override { out->push_back("fixed"); }
  void Update() override { out->push_back("update"); }
  void OnTriggerBegin(engine::Collider&) override { out->push_back("enter"); }
};

TEST_F(PhysicsTest, ContactsArriveInThePhysicsStepAfterFixedUpdateAndBeforeUpdate) {
  Box("Zone", {}, {2, 2, 2}, BodyKind::None, true);
  Node& mover = Sphere("Mover", {5, 0, 0}, 0.5f, BodyKind::Kinematic);
  std::vector<std::string> order;
  mover.AddComponent<FrameOrder>().out = &order;
  // One frame with the mover still outside, so that the frame measured below holds the entry and
  // nothing from the start-up.
  Steps(1);
  mover.transform().SetPosition({});
  // Drops what the first frame recorded; the expected list is one frame exactly.
  order.clear();
  Steps(1);
  EXPECT_EQ(order, Events({"fixed", "enter", "update"}));
}

TEST_F(PhysicsTest, HandlersMayTearDownEitherSideWithoutAnUnmatchedCall) {
  // The zone is registered first, so it hears of each pair first.
  Node& zone = Box("Zone", {}, {4, 4, 4}, BodyKind::None, true);
  Node& mover = Sphere("Mover", {}, 0.5f, BodyKind::Kinematic);
  Node& other = Sphere("Other", {20, 0, 0}, 0.5f, BodyKind::Kinematic);
  auto& zoneLog = Log(zone);
  engine::Handle<ContactLog> moverLog = &Log(mover);
  auto& otherLog = Log(other);

  // One handler tears down both ways: it destroys the mover, the other side of the pair, but for
  // any other visitor switches off the zone's own collider.
  zoneLog.onEnter = [&](engine::Collider& c) {
    if (c.node().name() == "Mover")
      world().DestroyImmediate(c.node());
    else
      zone.GetComponent<engine::Collider>()->SetEnabled(false);
  };
  Steps(2);
  EXPECT_FALSE(moverLog) << "destroyed inside the zone's call";
  // The zone still gets its exit for a mover destroyed during the enter call, so its calls stay
  // paired.
  EXPECT_EQ(zoneLog.events, Events({"enter Mover", "exit Mover"}));

  other.transform().SetPosition({});
  Steps(2);
  EXPECT_EQ(zoneLog.events, Events({"enter Mover", "exit Mover", "enter Other", "exit Other"}));
  // An exit here would be as wrong as an enter: a side that was not told of the start must not be
  // told of the end.
  EXPECT_EQ(otherLog.events, Events({})) << "the zone left before the other side was told it entered";
}

TEST_F(PhysicsTest, TriggerOnAFallingBodyRidesWithItAndIgnoresItsOwnBody) {
  Ground();
  Node& crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, BodyKind::Dynamic);
  Node& sensor = world().CreateNode("Sensor", &crate);
  // The sphere reaches from 0.3 to 0.9 m below the crate's centre and so cuts into the crate's own
  // box, whose underside is at 0.5 m.
  sensor.transform().SetLocalPosition({0, -0.6f, 0});
  auto& sphere = sensor.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(0.3f);
  sphere.SetIsTrigger(true);
  auto& log = Log(sensor);
  // A collider on a child node without a body of its own belongs to the body above it.
  EXPECT_EQ(sphere.attachedRigidbody(), crate.GetComponent<engine::Rigidbody>());

  // After 0.3 s the crate has fallen about 0.44 m and the sensor's lowest point is still some 1.7
  // m up, so any event now could only come from the crate itself.
  Seconds(0.3f);
  EXPECT_EQ(log.events, Events({})) << "its own body's box never counts";
  Seconds(1.5f);
  EXPECT_EQ(log.events, Events({"enter Ground"}));
  // The landed crate's centre is at 0.5 m, and 0.5 - 0.6 = -0.1.
  EXPECT_NEAR(sensor.transform().position().y, -0.1f, 0.05f) << "the sensor sits under the landed crate";
}

TEST_F(PhysicsTest, EachColliderOfABodyMeetsTriggersOnItsOwnLayer) {
  engine::Physics::SetGravity({});
  // Set for the pair of layers 8 and 10 only: the left part is on 8 and the zone on 10, while the
  // right part on 9 is unaffected.
  engine::Physics::IgnoreLayerCollision(8, 10);
  Node& zone = Box("Zone", {}, {6, 6, 6}, BodyKind::None, true, 10);
  Node& rig = MakeNode("Rig", {20, 0, 0});
  AddBody(rig, BodyKind::Dynamic);
  for (auto [name, layer, x] : {std::tuple{"Left", 8, -0.6f}, std::tuple{"Right", 9, 0.6f}}) {
    Node& part = world().CreateNode(name, &rig);
    part.SetLayer(layer);
    part.transform().SetLocalPosition({x, 0, 0});
    part.AddComponent<engine::BoxCollider>();
  }
  auto& log = Log(zone);
  // A step with the rig far outside, before it is placed with both parts well within the zone.
  Steps(1);
  rig.transform().SetPosition({});
  Steps(2);
  // The event names the part's node and not the rig, so contacts are kept per collider rather than
  // per body.
  EXPECT_EQ(log.events, Events({"enter Right"})) << "the layer-8 part of the same body is ignored";
}

TEST_F(PhysicsTest, PhysicsWorldLivesWhileSomethingPhysicalIsInTheScene) {
  // The physics world is made on demand, so physics() is null until the first body or collider
  // arrives.
  EXPECT_EQ(physics(), nullptr);
  Node& a = Sphere("A", {}, 0.5f, BodyKind::Dynamic);
  ASSERT_NE(physics(), nullptr);
  EXPECT_EQ(physics()->bodyCount(), 1u);
  EXPECT_EQ(physics()->colliderCount(), 1u);
  Steps(3);
  EXPECT_EQ(physics()->stepCount(), 3u);
  world().DestroyImmediate(a);
  // Removing the last physical node takes the physics world away at once, without a step; a
  // pointer kept from before must not be used after this.
  EXPECT_EQ(physics(), nullptr);
}

}  // namespace
}  // namespace physics_test
