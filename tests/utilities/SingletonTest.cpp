// Finding or creating the one instance of a scene-wide manager.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "support/TestEngine.h"
#include "utilities/Singleton.h"
#include "utilities/TimeManager.h"

namespace {

using ZelvoGames::Internal::Utilities::Singleton;

// Passing itself as the template argument is what makes Instance() return a Manager&. It sits in
// an unnamed namespace, so its full type name has no prefix and the created node is called plain
// "Manager".
class Manager : public Singleton<Manager> {
  SPINFORGE_COMPONENT(Manager)
};

class SingletonTest : public ::testing::Test {
 protected:
  // Built anew for each test, so no instance remembered in one test's world can leak into the
  // next.
  testing_support::TestEngine t;
};

TEST_F(SingletonTest, CreatesOneOnANewRootNodeNamedAfterTheTypeAndKeepsIt) {
  t.LoadScene([](engine::World& w) { w.CreateNode("unrelated"); });
  Manager& first = Manager::Instance();
  EXPECT_EQ(first.node().name(), "Manager");
  EXPECT_EQ(first.node().parent(), nullptr);
  EXPECT_EQ(&Manager::Instance(), &first);
  // One unrelated root plus one created root makes 2, so the repeated Instance() call added
  // nothing.
  EXPECT_EQ(t.world().roots().size(), 2u);
  // The full type name, namespace included, for the utilities' own managers.
  EXPECT_EQ(ZelvoGames::Internal::Utilities::TimeManager::Instance().node().name(),
            "ZelvoGames.Internal.Utilities.TimeManager");
}

TEST_F(SingletonTest, FindsTheFirstActiveOneBeforeCreating) {
  Manager* active = nullptr;
  t.LoadScene([&](engine::World& w) {
    engine::Node& hidden = w.CreateNode("hidden");
    hidden.AddComponent<Manager>();
    // The inactive one comes first in the scene, so a search that ignored active state would
    // return it instead of the one on "parent".
    hidden.SetActive(false);
    active = &w.CreateNode("parent").AddComponent<Manager>();
    w.CreateNode("second").AddComponent<Manager>();
  });
  EXPECT_EQ(&Manager::Instance(), active);
  // The three roots are those the scene made; a fourth would mean Instance() created one despite
  // finding a match.
  EXPECT_EQ(t.world().roots().size(), 3u);
}

TEST_F(SingletonTest, AfterItsObjectIsDestroyedTheNextOneIsFoundOrCreated) {
  Manager* a = nullptr;
  Manager* b = nullptr;
  t.LoadScene([&](engine::World& w) {
    a = &w.CreateNode("a").AddComponent<Manager>();
    b = &w.CreateNode("b").AddComponent<Manager>();
  });
  ASSERT_EQ(&Manager::Instance(), a);
  t.world().Destroy(a->node());
  // A frame runs between the destruction and the lookup, so b is expected once a is gone, not in
  // the same frame.
  t.Step();
  EXPECT_EQ(&Manager::Instance(), b);

  // A new scene: the remembered one went with the old scene.
  t.LoadScene([](engine::World&) {});
  Manager& created = Manager::Instance();
  EXPECT_EQ(created.node().name(), "Manager");
  EXPECT_EQ(t.world().roots().size(), 1u);
}

TEST_F(SingletonTest, EachWorldHandsOutItsOwnInstance) {
  t.LoadScene([](engine::World&) {});
  Manager& inFirst = Manager::Instance();
  {
    // A second engine (a preview, a benchmark) is current while it lives.
    testing_support::TestEngine second;
    second.LoadScene([](engine::World&) {});
    Manager& inSecond = Manager::Instance();
    EXPECT_NE(&inSecond, &inFirst) << "the first world's manager is not the second world's";
    EXPECT_EQ(inSecond.node().world(), &second.world());
    EXPECT_EQ(&Manager::Instance(), &inSecond);
  }
  // The inner engine ended with its block, which makes the first world current again; its scene
  // was never reloaded, so inFirst still refers to a live manager.
  EXPECT_EQ(&Manager::Instance(), &inFirst) << "the first world still remembers its own";
}

}  // namespace
