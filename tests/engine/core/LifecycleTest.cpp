// Component hooks through activation, execution order, deferred destruction and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "support/TestEngine.h"

namespace {

// Each hook of a probe appends its label and hook name to this one log, and most tests compare the
// whole log with an expected list, so both order and count matter. A scene is built in a LoadScene
// callback, Step runs a frame, and the hooks write lines as a result. The log is cleared before
// each test and again between the phases of a test, so a comparison covers only what happened
// since the last clear. Tests without a probe, such as the deep copy, check the node tree and
// handles directly instead.
std::vector<std::string> g_log;

class Probe : public engine::Component {
  SPINFORGE_COMPONENT(Probe)
  explicit Probe(std::string l = "p") : label(std::move(l)) {}
  std::string label;
  void OnCreate() override { g_log.push_back(label + ":create"); }
  void OnEnabled() override { g_log.push_back(label + ":enabled"); }
  void Start() override { g_log.push_back(label + ":start"); }
  void Update() override { g_log.push_back(label + ":update"); }
  void OnDisabled() override { g_log.push_back(label + ":disabled"); }
  void OnDestroyed() override { g_log.push_back(label + ":destroyed"); }
};

// A Probe that differs only in its execution order, so any difference in position between the two
// in the log comes from that order.
class Early : public Probe {
  SPINFORGE_COMPONENT(Early)
  using Probe::Probe;
  // Lower values run earlier: with -100 this goes ahead of a plain Probe, even one that was added
  // to the scene first.
  int ExecutionOrder() const override { return -100; }
};

// Holds one handle meant to point into a copied tree and one meant to point out of it, which is
// how the copy test tells the two cases apart.
class Referrer : public engine::Component {
  SPINFORGE_COMPONENT(Referrer)
  engine::Handle<engine::Node> target;
  engine::Handle<engine::Node> outside;
  // Both handles go through the remap without a check, because a handle whose node was not copied
  // comes out unchanged. A handle left out here would still point into the original tree after a
  // copy.
  void RemapReferences(const engine::ObjectRemap& remap) override {
    remap.Apply(target);
    remap.Apply(outside);
  }
};

class Lifecycle : public ::testing::Test {
 protected:
  // The log is a global and outlives the fixture, so lines from an earlier test would otherwise
  // show up in this one.
  void SetUp() override { g_log.clear(); }
  testing_support::TestEngine t;
};

TEST_F(Lifecycle, CreationStepsFollowExecutionOrderWithinASceneLoad) {
  t.LoadScene([](engine::World& w) {
    // The label is set after AddComponent returns, yet the log reads "late:create" and not
    // "p:create": during a scene load the hooks wait until the callback has built the nodes. That
    // wait is also what lets "early" go first although it is added second.
    w.CreateNode("a").AddComponent<Probe>().label = "late";
    w.CreateNode("b").AddComponent<Early>().label = "early";
  });
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"early:create", "early:enabled", "late:create", "late:enabled"}));
  g_log.clear();
  t.Step();
  // Both Start hooks come before the first Update, so an Update may rely on the Start of
  // components that run later in the order.
  EXPECT_EQ(g_log, (std::vector<std::string>{"early:start", "late:start", "early:update", "late:update"}));
}

TEST_F(Lifecycle, ActivationRunsEnableAndDisableHooksDownTheTree) {
  engine::Node* parent = nullptr;
  Probe* childProbe = nullptr;
  t.LoadScene([&](engine::World& w) {
    parent = &w.CreateNode("parent");
    engine::Node& child = w.CreateNode("child", parent);
    childProbe = &child.AddComponent<Probe>();
    childProbe->label = "child";
    // Switched off while the scene is still being built, before the held-back hooks would run.
    parent->SetActive(false);
  });
  // Created inactive: nothing has run yet, not even OnCreate.
  EXPECT_TRUE(g_log.empty());
  // The hooks run inside SetActive itself, with no Step needed. OnCreate comes now because this is
  // the first time the child is active.
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"child:create", "child:enabled"}));
  g_log.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"child:disabled"}));
  // The component's own enabled flag was not touched; the inactive parent alone makes this false.
  EXPECT_FALSE(childProbe->enabledInTree());
  g_log.clear();
  t.Step();
  EXPECT_TRUE(g_log.empty()) << "an inactive component must not start or update";
  parent->SetActive(true);
  // Start is still pending here, as the child has not yet been through a frame while active. The
  // clear below drops the enable and disable lines of these two calls.
  childProbe->SetEnabled(false);
  g_log.clear();
  t.Step();
  EXPECT_TRUE(g_log.empty()) << "a disabled component must not start";
  childProbe->SetEnabled(true);
  t.Step();
  // OnCreate is not repeated, and the pending Start runs in the same frame as the first Update.
  EXPECT_EQ(g_log, (std::vector<std::string>{"child:enabled", "child:start", "child:update"}));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndEmptiesHandles) {
  engine::Node* node = nullptr;
  t.LoadScene([&](engine::World& w) {
    node = &w.CreateNode("doomed");
    node->AddComponent<Probe>();
    w.CreateNode("child", node).AddComponent<Probe>().label = "c";
  });
  engine::Handle<engine::Node> handle = node;
  engine::Handle<Probe> probe = node->GetComponent<Probe>();
  // Gets Start out of the way, so the log below holds only the last update and the teardown.
  t.Step();
  g_log.clear();
  t.world().Destroy(*node);
  t.world().Destroy(*node);  // twice is harmless
  ASSERT_TRUE(handle.Get()) << "still there until the frame ends";
  // Teardown goes through the subtree in two passes: both components are disabled before either is
  // destroyed, parent first. After this step the raw node pointer dangles, so only the handles are
  // used.
  t.Step();
  EXPECT_FALSE(handle.Get());
  EXPECT_FALSE(probe.Get());
  // Tells a handle that lost its object from one that was never assigned.
  EXPECT_TRUE(handle.WasSet());
  // It still updated in the frame it was destroyed in, then went with its subtree.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:update", "c:update", "p:disabled", "c:disabled",
                                             "p:destroyed", "c:destroyed"}));
}

TEST_F(Lifecycle, ComponentsAddedDuringAnUpdateStartInTheNextFrame) {
  class Spawner : public engine::Component {
    SPINFORGE_COMPONENT(Spawner)
    bool spawned = false;
    void Update() override {
      // Without this guard a new node would be spawned in every frame, and the second comparison
      // would see extra lines.
      if (spawned) return;
      spawned = true;
      // The label goes in through the constructor, so it is in place however early the hooks run.
      node().world()->CreateNode("spawned").AddComponent<Probe>("new");
    }
  };
  t.LoadScene([](engine::World& w) { w.CreateNode("s").AddComponent<Spawner>(); });
  t.Step();
  // Create and enable happen within the spawning frame, while Start and Update are held over to
  // the next.
  EXPECT_EQ(g_log, (std::vector<std::string>{"new:create", "new:enabled"}));
  g_log.clear();
  t.Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"new:start", "new:update"}));
}

TEST_F(Lifecycle, InstantiateDeepCopiesAndRemapsReferencesIntoTheCopy) {
  engine::Node* outsider = nullptr;
  t.LoadScene([&](engine::World& w) { outsider = &w.CreateNode("Forge"); });

  // Build the template as a scene node, then copy it.
  engine::Node& original = t.world().CreateNode("Enemy");
  engine::Node& child = t.world().CreateNode("Body", &original);
  child.SetLayer(8);
  child.transform().SetLocalPosition({1, 2, 3});
  auto& ref = original.AddComponent<Referrer>();
  ref.target = &child;
  ref.outside = outsider;

  engine::Node& copy = t.world().Instantiate(original);
  // Only the root gets the suffix; the child below keeps its name.
  EXPECT_EQ(copy.name(), "Enemy(Clone)");
  ASSERT_EQ(copy.childCount(), 1u);
  engine::Node* copiedChild = copy.child(0);
  EXPECT_EQ(copiedChild->name(), "Body");
  EXPECT_EQ(copiedChild->layer(), 8);
  EXPECT_EQ(copiedChild->transform().localPosition(), (engine::Vec3{1, 2, 3}));
  auto* copiedRef = copy.GetComponent<Referrer>();
  ASSERT_NE(copiedRef, nullptr);
  EXPECT_NE(copiedRef, &ref);
  EXPECT_EQ(copiedRef->target.Get(), copiedChild) << "references inside the tree point into the copy";
  EXPECT_EQ(copiedRef->outside.Get(), outsider) << "references outside the tree stay";
}

TEST_F(Lifecycle, InstantiatingATemplateOutsideTheWorldRunsHooksOnlyOnTheCopy) {
  t.LoadScene([](engine::World&) {});
  // Built on its own and not through a world, so adding components to it runs no hooks.
  engine::Node templ("Hit");
  templ.AddComponent<Early>().label = "e";
  templ.AddComponent<Probe>().label = "p";
  EXPECT_TRUE(g_log.empty());
  engine::Node& copy = t.world().Instantiate(templ, {5, 0, 0}, engine::Quat::Identity());
  EXPECT_EQ(copy.transform().position(), (engine::Vec3{5, 0, 0}));
  // The labels "e" and "p" were set on the template, so they must have been copied before OnCreate
  // ran on the copy.
  EXPECT_EQ(g_log, (std::vector<std::string>{"e:create", "e:enabled", "p:create", "p:enabled"}));
}

TEST_F(Lifecycle, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
  class Faulty : public engine::Component {
    SPINFORGE_COMPONENT(Faulty)
    void Update() override { throw std::runtime_error("boom"); }
  };
  t.LoadScene([](engine::World& w) {
    w.CreateNode("f").AddComponent<Faulty>();
    w.CreateNode("p").AddComponent<Probe>();
  });
  t.Step();
  // The probe's update is the last line, so the exception from the other component did not cut the
  // frame short.
  EXPECT_EQ(g_log.back(), "p:update");
  auto lines = engine::Log::Captured();
  ASSERT_FALSE(lines.empty());
  // The message names the component type, the node, the hook and the exception's own text.
  EXPECT_NE(lines.back().message.find("Faulty on 'f': Update failed: boom"), std::string::npos);
}

TEST_F(Lifecycle, FindFirstActiveSkipsInactiveNodes) {
  Probe* second = nullptr;
  t.LoadScene([&](engine::World& w) {
    engine::Node& a = w.CreateNode("a");
    a.AddComponent<Probe>();
    // The inactive probe is created first, so a search that ignored activity would return it
    // instead of the second one. The lookup by name skips the inactive node too.
    a.SetActive(false);
    second = &w.CreateNode("b").AddComponent<Probe>();
  });
  EXPECT_EQ(t.world().FindFirstActive<Probe>(), second);
  EXPECT_EQ(t.world().FindNode("a"), nullptr);
}

}  // namespace
