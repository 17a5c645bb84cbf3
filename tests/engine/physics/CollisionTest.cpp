// Solid contacts: collision begin once with the other collider and contact points, the end once
// per begin however the pair comes apart, the pair rules for solid colliders, and the layer
// collision matrix.
#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace physics_test {
namespace {

using engine::Node;

// Drops a crate whose centre starts at y = 2 and must settle at 0.5, half its height above the
// slab's top face. The one contact is then checked from both logs, since each side gets its own
// view of it.
TEST_F(PhysicsTest, FallingBoxHitsTheGroundOnceWithContactsOnTheGround) {
  Node& ground = Ground();
  Node& crate = Box("Crate", {0, 2, 0}, {1, 1, 1}, BodyKind::Dynamic);
  auto& crateLog = Log(crate);
  auto& groundLog = Log(ground);
  // 3 s at 0.02 s a frame is 150 steps, which leaves time to rest after landing, so a contact
  // reported again on every resting step would show up as extra events.
  Seconds(3);

  ASSERT_EQ(crateLog.events, Events({"hit Ground"})) << "resting on the ground begins nothing more";
  EXPECT_EQ(groundLog.events, Events({"hit Crate"}));
  const engine::Collision& hit = crateLog.collisions.front();
  EXPECT_EQ(hit.thisCollider, crate.GetComponent<engine::Collider>());
  EXPECT_EQ(hit.collider, ground.GetComponent<engine::Collider>());
  EXPECT_EQ(hit.rigidbody, nullptr) << "the ground is static";
  // Without this stop an empty list would let the loop below pass with nothing checked.
  ASSERT_FALSE(hit.contacts.empty());
  for (const engine::ContactPoint& p : hit.contacts) {
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    // The crate is 1 m wide around x = 0, so its contacts lie within 0.5 m of the middle, plus
    // 0.05 m of slack.
    EXPECT_LE(std::abs(p.point.x), 0.55f);
    EXPECT_GT(p.normal.y, 0.99f) << "from the ground towards the crate";
  }
  // The velocity is this side's minus the other's: a falling crate minus a still ground is
  // negative in y.
  EXPECT_LT(hit.relativeVelocity.y, -3.0f) << "it came down at about 5.5 m/s";
  const engine::Collision& mirrored = groundLog.collisions.front();
  // The same contact seen from the ground has its normal turned round, as normals point from the
  // other collider towards the one being told.
  EXPECT_LT(mirrored.contacts.front().normal.y, -0.99f);
  EXPECT_EQ(mirrored.rigidbody, crate.GetComponent<engine::Rigidbody>());
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, SolidPairsNeedAMovingBody) {
  // A kinematic body sweeping through a static wall and another kinematic body: nothing is told and
  // nothing moves, as neither can push the other.
  Node& wall = Box("Wall", {}, {1, 4, 4});
  // This sphere overlaps the wall from the start (z from 0 to 1, inside the wall's -2 to 2), so a
  // kinematic and static pair at rest is covered as well as a moving one.
  Node& other = Sphere("Other", {0, 0, 0.5f}, 0.5f, BodyKind::Kinematic);
  Node& mover = Sphere("Mover", {-3, 0, 0}, 0.5f, BodyKind::Kinematic);
  auto& log = Log(mover);
  auto& wallLog = Log(wall);
  // The mover goes from x = -3 to 3 in steps of 0.2 m. At i = 15 it is at x = 0, inside the wall
  // and 0.5 m from the other sphere's centre, well under the 1 m at which the two would touch.
  for (int i = 0; i <= 30; ++i) {
    mover.transform().SetPosition({-3.0f + 0.2f * i, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(log.events, Events({}));
  EXPECT_EQ(wallLog.events, Events({}));
  EXPECT_TRUE(engine::NearlyEqual(other.transform().position(), {0, 0, 0.5f}));
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOnesAndBothAreTold) {
  // Without gravity the ball hangs still, so the paddle alone can give it speed along x.
  engine::Physics::SetGravity({});
  Node& ball = Sphere("Ball", {0, 0, 0}, 0.5f, BodyKind::Dynamic);
  Node& paddle = Box("Paddle", {-2, 0, 0}, {0.5f, 2, 2}, BodyKind::Kinematic);
  auto& ballLog = Log(ball);
  auto& paddleLog = Log(paddle);
  // The paddle's front face starts at x = -1.75 and the ball's near side is at -0.5. Closing that
  // 1.25 m at 0.06 m a step takes 21 steps, so 25 steps end just after the hit.
  for (int i = 1; i <= 25; ++i) {
    paddle.transform().SetPosition({-2.0f + 0.06f * i, 0, 0});  // 3 m/s
    Steps(1);
  }
  EXPECT_EQ(ballLog.events, Events({"hit Paddle"}));
  EXPECT_EQ(paddleLog.events, Events({"hit Ball"}));
  EXPECT_GT(ball.GetComponent<engine::Rigidbody>()->velocity().x, 2.0f) << "the paddle pushed it along";
}

TEST_F(PhysicsTest, BallThrownUpOffTheGroundPartsOnceAndHitsAgainOnLanding) {
  Node& ground = Ground();
  Node& ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f, BodyKind::Dynamic);
  auto& ballLog = Log(ball);
  auto& groundLog = Log(ground);
  Seconds(3);
  ASSERT_EQ(ballLog.events, Events({"hit Ground"})) << "resting, even asleep, is one touch";

  ball.GetComponent<engine::Rigidbody>()->SetVelocity({0, 6, 0});
  // Ten steps are enough to leave the ground but leave the ball still rising.
  Seconds(0.2f);
  EXPECT_EQ(ballLog.events, Events({"hit Ground", "part Ground"}));
  EXPECT_EQ(groundLog.events, Events({"hit Ball", "part Ball"}));
  ASSERT_EQ(groundLog.ends.size(), 1u);
  const engine::Collision& end = groundLog.ends.front();
  EXPECT_EQ(end.thisCollider, ground.GetComponent<engine::Collider>());
  EXPECT_EQ(end.collider, ball.GetComponent<engine::Collider>());
  EXPECT_EQ(end.rigidbody, ball.GetComponent<engine::Rigidbody>());
  // An end carries no contact points, as the two no longer touch.
  EXPECT_TRUE(end.contacts.empty());
  EXPECT_LT(end.relativeVelocity.y, -3.0f) << "the static ground minus the rising ball";
  // The ball's own log has the opposite sign: the rising ball minus the still ground.
  EXPECT_GT(ballLog.ends.front().relativeVelocity.y, 3.0f);

  Seconds(3);
  EXPECT_EQ(ballLog.events, Events({"hit Ground", "part Ground", "hit Ground"}));
  EXPECT_EQ(groundLog.events, Events({"hit Ball", "part Ball", "hit Ball"}));
}

// Runs the test below once for each Departure: the nine shared ways and the two added for solid
// contacts.
class CollisionPart : public PhysicsTest, public ::testing::WithParamInterface<Departure> {};

TEST_P(CollisionPart, ColliderGoingAwayWhileTouchingEndsThePairOnce) {
  const Departure& c = GetParam();
  Node& ground = Ground();
  Node& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, BodyKind::Dynamic);
  auto& groundLog = Log(ground);
  // Some departures destroy the crate together with its log. The handle then yields null, where a
  // plain reference would dangle.
  engine::Handle<ContactLog> crateLog = &Log(crate);
  Seconds(3);  // long enough to fall asleep on the ground
  ASSERT_EQ(groundLog.events, Events({"hit Crate"}));

  c.act(*this, ground, crate);
  // Checked before any further step. Departures that only show in a later step, or at the end of
  // the frame, have endAtOnce false and are covered by the check after the wait.
  if (c.endAtOnce) {
    EXPECT_EQ(groundLog.events, Events({"hit Crate", "part Crate"})) << "told inside the call";
  }
  // Another 50 steps prove that an end told inside the call is not told again by the simulation.
  Seconds(1);
  EXPECT_EQ(groundLog.events, Events({"hit Crate", "part Crate"}));
  if (ContactLog* log = crateLog.Get()) {
    // The log can outlive the contact and still hear nothing, for example when its node was
    // deactivated or only the collider component was destroyed.
    if (c.leavingToldToo) {
      EXPECT_EQ(log->events, Events({"hit Ground", "part Ground"}));
    } else {
      EXPECT_EQ(log->events, Events({"hit Ground"}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, CollisionPart,
    ::testing::ValuesIn(Departures({
        {"LeavingBodyTurnedKinematic",
         [](PhysicsTest&, Node&, Node& c) { c.GetComponent<engine::Rigidbody>()->SetIsKinematic(true); },
         true, true},
        {"LeavingNodeLiftedAway",
         [](PhysicsTest&, Node&, Node& c) {
           // Nothing is noticed until the next step finds the pair apart, hence endAtOnce is
           // false. At 30 m up, the second that follows is too short for the crate to fall back
           // and hit again.
           c.transform().SetPosition({0, 30, 0});
         },
         false, true},
    })),
    DepartureName);

TEST_F(PhysicsTest, HandlerDestroyingTheOtherSideAtTheEndLeavesNoCallForIt) {
  Node& ground = Ground();
  Node& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, BodyKind::Dynamic);
  auto& groundLog = Log(ground);
  engine::Handle<ContactLog> crateLog = &Log(crate);
  Seconds(1);
  // The ground was registered first, so it hears of the end first, and takes the crate with it;
  // a second listener on the ground must not be handed the dead crate.
  groundLog.onPart = [&](const engine::Collision& c) { world().DestroyImmediate(c.collider->node()); };
  // Added with AddComponent because Log() would return the listener already there. Coming later,
  // it has its turn after the one that destroys the crate.
  auto& second = ground.AddComponent<ContactLog>();
  // Both nodes are on layer 0, so this ends their contact inside the call and runs the handler
  // before returning.
  engine::Physics::IgnoreLayerCollision(0, 0);
  EXPECT_FALSE(crateLog);
  EXPECT_EQ(groundLog.events, Events({"hit Crate", "part Crate"}));
  EXPECT_EQ(second.events, Events({})) << "its turn came after the crate had gone";
  // Ten more steps check that no trace of the destroyed pair is reported later.
  Seconds(0.2f);
  EXPECT_EQ(groundLog.events, Events({"hit Crate", "part Crate"}));
}

// The ignored pairs are applied before the bodies are made; lands says whether the crate should
// still come to rest on the ground.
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
    // The slab's underside is at y = -1. A centre below -2 puts the crate's top below -1.5, so it
    // has passed right through.
    EXPECT_LT(crate.transform().position().y, -2.0f) << "fell through";
    EXPECT_EQ(log.events, Events({}));
  }
}

// OtherPairIgnored ignores pairs that each share one layer with the case, 8 with 10 and 11 with 9,
// and 8 must still meet 9.
INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrix,
                         ::testing::Values(MatrixCase{"AllCollideByDefault", 8, 9, {}, true},
                                           MatrixCase{"IgnoredPair", 8, 9, {{8, 9}}, false},
                                           MatrixCase{"IgnoredPairIsSymmetric", 8, 9, {{9, 8}}, false},
                                           MatrixCase{"OtherPairIgnored", 8, 9, {{8, 10}, {11, 9}}, true},
                                           MatrixCase{"SameLayerIgnored", 10, 10, {{10, 10}}, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PhysicsTest, LayerMatrixAnswersAndRejectsLayersOutsideTheRange) {
  engine::Physics::IgnoreLayerCollision(7, 12);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(12, 7));
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(7, 8));
  // The mask has a bit for each layer that 7 collides with, so only bit 12 is clear.
  EXPECT_EQ(engine::Physics::CollisionMaskOf(7), ~(1u << 12));
  // Passing false makes the pair collide again, and the swapped order must reach the same entry.
  engine::Physics::IgnoreLayerCollision(12, 7, false);
  EXPECT_EQ(engine::Physics::CollisionMaskOf(7), engine::kAllLayers);

  // Cleared so that the last captured line can only come from the call below.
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
  // Either state counts as rest, so the test does not hang on the exact moment of falling asleep.
  EXPECT_TRUE(crate.GetComponent<engine::Rigidbody>()->IsSleeping() ||
              crate.GetComponent<engine::Rigidbody>()->velocity().Length() < 0.1f);
  // This changes nothing for the crate yet, as it is still on layer 8. Only the move to layer 7
  // takes its floor away.
  engine::Physics::IgnoreLayerCollision(7, 9);
  crate.SetLayer(7);
  Seconds(1);
  EXPECT_LT(crate.transform().position().y, -1.0f) << "a resting body wakes when the floor stops holding it";
}

}  // namespace
}  // namespace physics_test
