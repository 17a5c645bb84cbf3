// The enemy's slicer in the real level: one cut per throttle window, none once the allowed count
// is spent, nothing when a cut misses; a landed cut leaves two ragdolls that keep the enemy's
// motion, ease apart, bleed where they were cut and die copy first, for one kill and one coin.
#include "EnemyFixture.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemySlicer.h"

namespace enemy_test {
namespace {

class EnemySlicerTest : public EnemyFixture {
 protected:
  // The fixture's enemy, with the game's slicer in place of the fixture's stand-in.
  Enemy& SpawnSliceable(EnemySpec wanted = {}) {
    Enemy& enemy = Spawn(wanted);
    Node& n = enemy.node();
    t.world().DestroyImmediate(*n.GetComponent<KillingSlicer>());
    slicer = &n.AddComponent<EnemySlicer>();
    return enemy;
  }

  // Frames until a cut of the enemy has landed (the copy exists), at most a second.
  Node* UntilCopied(Enemy& enemy) {
    const std::string name = enemy.node().name() + "(Clone)";
    for (int i = 0; i < 60; ++i) {
      for (const auto& root : t.world().roots())
        if (root->name() == name) return root.get();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      t.Step();
    }
    return nullptr;
  }

  std::shared_ptr<const Node> BloodTemplate() {
    auto blood = std::make_shared<Node>("Blood");
    return blood;
  }

  static int CountNamed(const Node& root, const std::string& name) {
    int n = root.name() == name ? 1 : 0;
    for (const auto& child : root.children()) n += CountNamed(*child, name);
    return n;
  }

  EnemySlicer* slicer = nullptr;
};

TEST_F(EnemySlicerTest, TwoLethalHitsWithinASecondMakeOneCut) {
  Enemy& enemy = SpawnSliceable();
  Seconds(0.2);
  enemy.Hit(100);
  enemy.Hit(100);  // in the same frame
  Node* copy = UntilCopied(enemy);
  ASSERT_NE(copy, nullptr);
  Seconds(0.3);
  EXPECT_FALSE(slicer->Slice(engine::Plane::FromNormalAndPoint(Vec3::Up(), At(enemy) + Vec3{0, 1, 0}), 0, {}))
      << "an anonymous request half a second later";
  Seconds(1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(GetInt("CoinsAmount"), 1);
  int copies = 0;
  for (const auto& root : t.world().roots()) copies += root->name().find("(Clone)") != std::string::npos;
  EXPECT_EQ(copies, 1);
}

TEST_F(EnemySlicerTest, ABodyWithNoCutsLeftAndACutThatMissesAreNotCut) {
  // No cuts left: the lethal hit cuts nothing (the enemy dies whole, see Enemy).
  Enemy& spent = SpawnSliceable({.at = {-3, 0, 20}});
  Seconds(0.2);
  slicer->_maxSliceCount = 0;
  spent.Hit(100);
  Seconds(0.5);
  EXPECT_EQ(UntilCopied(spent), nullptr);
  EXPECT_FALSE(slicer->IsDead());
  EXPECT_EQ(slicer->_maxSliceCount, 0);

  // A plane above the head: the finished hook hears "not cut" and changes nothing.
  Enemy& missed = SpawnSliceable({.at = {3, 0, 20}});
  Seconds(0.2);
  bool heard = false;
  ASSERT_TRUE(slicer->Slice(engine::Plane::FromNormalAndPoint(Vec3::Up(), At(missed) + Vec3{0, 9, 0}), 0,
                            [&](const engine::SliceResult& r) { heard = !r.sliced; }));
  Seconds(0.5);
  EXPECT_TRUE(heard);
  EXPECT_FALSE(slicer->IsDead());
  EXPECT_EQ(slicer->_maxSliceCount, 3);
  EXPECT_FALSE(missed.isDead);
}

// The knife's plane passes over the head: the lethal hit's cut misses, and the enemy dies whole.
TEST_F(EnemySlicerTest, ALethalHitWhoseCutMissesStillKillsTheEnemyOnce) {
  Enemy& enemy = SpawnSliceable();
  auto& knife = *enemy.node().GetComponent<engine::SliceKnife>();
  for (engine::Handle<Node>* point : {&knife.point0, &knife.point1, &knife.point2})
    point->Get()->transform().SetPosition(point->Get()->transform().position() + Vec3{0, 5, 0});
  Seconds(0.2);
  enemy.Hit(100);
  Seconds(0.5);
  EXPECT_TRUE(enemy.isDead);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(UntilCopied(enemy), nullptr) << "nothing was cut";
  EXPECT_FALSE(slicer->IsDead());
}

TEST_F(EnemySlicerTest, BothHalvesBecomeRagdollsThatKeepTheEnemysMotionAndDieCopyFirst) {
  Enemy& enemy = SpawnSliceable();
  ASSERT_TRUE(Until([&] { return VelocityOf(enemy) > 0 && AnimatorOf(enemy).velocity().Length() > 1; }, 3))
      << "walking towards the Forge";
  // When the kill is heard (from the original's Kill), the copy is already dead.
  bool copyDeadFirst = false;
  engine::Handle<Node> copyHandle;
  const std::string copyName = enemy.node().name() + "(Clone)";
  auto order = EventProvider<>::Listen("OnEnemyKilled", [&] {
    for (const auto& root : t.world().roots())
      if (root->name() == copyName) copyDeadFirst = root->GetComponent<Enemy>()->isDead;
  });
  enemy.Hit(100);
  // The copy is found as soon as it exists, before its kill is heard.
  for (int i = 0; i < 60 && !copyHandle; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    t.Step();
    for (const auto& root : t.world().roots())
      if (root->name() == copyName) copyHandle = root.get();
  }
  ASSERT_TRUE(copyHandle);
  Node& copy = *copyHandle.Get();
  EXPECT_TRUE(copyDeadFirst);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(GetInt("CoinsAmount"), 1);

  for (Node* half : {&enemy.node(), &copy}) {
    SCOPED_TRACE(half->name());
    auto* halfSlicer = half->GetComponent<EnemySlicer>();
    ASSERT_NE(halfSlicer, nullptr);
    EXPECT_TRUE(halfSlicer->IsDead());
    EXPECT_EQ(halfSlicer->_maxSliceCount, 2);
    EXPECT_TRUE(half->GetComponent<Enemy>()->isDead);
    const auto bodies = half->GetComponentsInChildren<engine::Rigidbody>(true);
    ASSERT_GT(bodies.size(), 1u);
    for (engine::Rigidbody* body : bodies) {
      EXPECT_GT(body->velocity().Length(), 1.0f) << body->node().name() << " lost the walk's motion";
      EXPECT_FALSE(body->isKinematic()) << body->node().name();
      EXPECT_TRUE(body->useGravity()) << body->node().name();
      EXPECT_NEAR(body->maxDepenetrationVelocity(), 0.1f, 1e-6f) << "eased apart at first";
    }
    for (engine::Collider* c : half->GetComponentsInChildren<engine::Collider>(true))
      if (&c->node() != half) {
        EXPECT_FALSE(c->isTrigger()) << c->node().name();
      }
  }
  t.Step();  // the end of the frame removes the animators and the root colliders
  for (Node* half : {&enemy.node(), &copy}) {
    EXPECT_EQ(half->GetComponent<engine::Animator>(), nullptr);
    EXPECT_EQ(half->GetComponent<engine::Collider>(), nullptr);
  }
  Seconds(1.1);
  for (engine::Rigidbody* body : copy.GetComponentsInChildren<engine::Rigidbody>(true))
    EXPECT_GT(body->maxDepenetrationVelocity(), 0.1f) << "its own limit back after a second";
}

TEST_F(EnemySlicerTest, BloodSitsOnEveryCutSurfaceOfBothHalvesOrNowhereWithoutATemplate) {
  for (bool withBlood : {true, false}) {
    SCOPED_TRACE(withBlood ? "with blood" : "without");
    Enemy& enemy = SpawnSliceable({.at = {withBlood ? -3.0f : 3.0f, 0, 20}});
    if (withBlood) slicer->_bloodPrefub = BloodTemplate();
    engine::SliceResult landed;
    bool done = false;
    Seconds(0.2);
    ASSERT_TRUE(slicer->Slice(engine::Plane::FromNormalAndPoint(Vec3::Up(), At(enemy) + Vec3{0, 1.05f, 0}), 0,
                              [&](const engine::SliceResult& r) {
                                landed = r;
                                done = true;
                              }));
    ASSERT_TRUE(Until([&] { return done; }, 1));
    ASSERT_TRUE(landed.sliced);
    std::size_t negativeEdges = 0, positiveEdges = 0;
    for (const auto& item : landed.items) {
      negativeEdges += item.negativeEdges.size();
      positiveEdges += item.positiveEdges.size();
    }
    ASSERT_GT(negativeEdges, 0u);
    EXPECT_EQ(CountNamed(*landed.negative.Get(), "Blood(Clone)"),
              withBlood ? static_cast<int>(negativeEdges) : 0);
    EXPECT_EQ(CountNamed(*landed.positive.Get(), "Blood(Clone)"),
              withBlood ? static_cast<int>(positiveEdges) : 0);
  }
}

}  // namespace
}  // namespace enemy_test
