// Random vectors and orientations, and the singleton that initializes what it finds.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "support/TestEngine.h"
#include "utilities/InitializableSingleton.h"
#include "utilities/RandomRotation.h"
#include "utilities/TestButtonTrigger.h"
#include "utilities/VectorExtensions.h"

namespace {

using engine::Vec3;
using namespace ZelvoGames::Internal::Utilities;

TEST(VectorExtensions, RandomRangeDrawsXYZInOrderWithinEachAxis) {
  testing_support::TestEngine t;
  // The z axis has equal bounds, covering the empty range alongside two ordinary ones.
  const Vec3 min{-1, 10, 5}, max{1, 20, 5};
  engine::Random::InitState(42);
  const float x = engine::Random::Range(min.x, max.x);
  const float y = engine::Random::Range(min.y, max.y);
  const float z = engine::Random::Range(min.z, max.z);
  // Reseeding replays the same sequence, so the vectors match only if RandomRange makes one draw
  // per axis, x first and z last. Another order would scale the same draws by the wrong bounds.
  engine::Random::InitState(42);
  EXPECT_EQ(VectorExtensions::RandomRange(min, max), Vec3(x, y, z));
  for (int i = 0; i < 200; ++i) {
    Vec3 v = VectorExtensions::RandomRange(min, max);
    ASSERT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= 10 && v.y <= 20) << v.ToString();
    ASSERT_EQ(v.z, 5.0f) << "an axis with min equal to max gives exactly that value";
  }
}

TEST(RandomRotation, SetsWorldAnglesEachTimeItIsEnabled) {
  testing_support::TestEngine t;
  RandomRotation* spin = nullptr;
  t.LoadScene([&](engine::World& w) {
    engine::Node& parent = w.CreateNode("parent");
    // The turned parent separates the two kinds of angle: a local 90 under a parent at 45 would
    // read as 135 in world space.
    parent.transform().SetEulerAngles({0, 45, 0});
    spin = &w.CreateNode("child", &parent).AddComponent<RandomRotation>();
    // Equal bounds leave no randomness, so the first enabling must give exactly 90 degrees.
    spin->minRandomRotation = spin->maxRandomRotation = {0, 90, 0};
  });
  EXPECT_NEAR(spin->transform().eulerAngles().y, 90, 1e-3) << "world angles, not local ones";

  spin->minRandomRotation = {0, 0, 0};
  spin->maxRandomRotation = {0, 360, 0};
  float before = spin->transform().eulerAngles().y;
  // Switching the node off and on enables the component again, which is what triggers a new draw
  // from the widened range; changing the bounds alone does not turn anything.
  spin->node().SetActive(false);
  spin->node().SetActive(true);
  EXPECT_NE(spin->transform().eulerAngles().y, before);
}

class Hud : public InitializableSingleton<Hud> {
  SPINFORGE_COMPONENT(Hud)
  int initialized = 0;
  // Counts calls, so a test can tell a single initialization from one repeated at every lookup.
  void Initialize() override { ++initialized; }
};

TEST(InitializableSingleton, InitializesWhatItFindsOnceAndNeverCreates) {
  testing_support::TestEngine t;
  t.LoadScene([](engine::World&) {});
  // Unlike Singleton, Instance() returns a pointer here, and callers must expect null when the
  // scene has no Hud.
  EXPECT_EQ(Hud::Instance(), nullptr);
  EXPECT_TRUE(t.world().roots().empty());

  Hud* a = nullptr;
  Hud* b = nullptr;
  t.LoadScene([&](engine::World& w) {
    a = &w.CreateNode("a").AddComponent<Hud>();
    b = &w.CreateNode("b").AddComponent<Hud>();
  });
  EXPECT_EQ(Hud::Instance(), a);
  EXPECT_EQ(Hud::Instance(), a);
  // Two lookups returned a, yet the count is 1: initialization belongs to finding the instance,
  // not to each access.
  EXPECT_EQ(a->initialized, 1);
  t.world().Destroy(a->node());
  t.Step();
  EXPECT_EQ(Hud::Instance(), b);
  // The replacement gets its own initialization when it is found after a is gone.
  EXPECT_EQ(b->initialized, 1);
}

TEST(InitializableSingleton, AnotherWorldNeverHandsOutThisWorldsInstance) {
  testing_support::TestEngine t;
  Hud* mine = nullptr;
  t.LoadScene([&](engine::World& w) { mine = &w.CreateNode("hud").AddComponent<Hud>(); });
  ASSERT_EQ(Hud::Instance(), mine);
  {
    testing_support::TestEngine other;
    other.LoadScene([](engine::World&) {});
    EXPECT_EQ(Hud::Instance(), nullptr) << "the other world has no Hud";
  }
  EXPECT_EQ(Hud::Instance(), mine);
  // Looking in the other world did not make this one forget its Hud; a fresh search here would
  // have raised the count to 2.
  EXPECT_EQ(mine->initialized, 1) << "found once in its own world";
}

TEST(TestButtonTrigger, ACopysActionTargetsItsOwnTree) {
  testing_support::TestEngine t;
  t.LoadScene([](engine::World&) {});
  // The original is a local node outside the world, and Instantiate makes the copy inside it, so
  // the two have different addresses.
  engine::Node original("button");
  auto& trigger = original.AddComponent<TestButtonTrigger>();
  trigger.action.Add(original, [] {});
  engine::Node& copy = t.world().Instantiate(original);
  // The action was added with the original as target, so a plain copy of the entry would still
  // point there; the target has to be redirected to the matching node in the copied tree.
  EXPECT_EQ(copy.GetComponent<TestButtonTrigger>()->action.entries()[0].target.Get(), &copy);
}

}  // namespace
