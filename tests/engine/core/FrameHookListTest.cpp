// The world walks each frame hook's own list: which types are on which list, the order of each
// list as components come and go, and components destroyed at once in the middle of a walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "support/TestEngine.h"

namespace {

using engine::Component;
using engine::kFixedUpdateHook;
using engine::kPostUpdateHook;
using engine::kUpdateHook;

// ---- which hooks a type declares --------------------------------------------------------------

class NoHooks : public Component {
  SPINFORGE_COMPONENT(NoHooks)
  void Start() override {}
};
class OnlyFixed : public Component {
  SPINFORGE_COMPONENT(OnlyFixed)
  void FixedUpdate() override {}
};
class PostAndUpdate : public Component {
  SPINFORGE_COMPONENT(PostAndUpdate)
  void PostUpdate() override {}

 private:
  void Update() override {}  // a private override counts too
};
// A base without the macro that declares the hook for the types built on it.
class UpdatingBase : public Component {
 protected:
  void Update() override {}
};
class InheritsUpdate : public UpdatingBase {
  SPINFORGE_COMPONENT(InheritsUpdate)
};
class AddsPostToInherited : public InheritsUpdate {
  SPINFORGE_COMPONENT(AddsPostToInherited)
  void PostUpdate() override {}
};
// Declared without the macro: the world cannot know what it declares, so it walks it for all.
class WithoutMacro : public NoHooks {
 public:
  void Update() override {}
};

TEST(FrameHooks, ATypeIsListedForExactlyTheHooksItOrABaseDeclares) {
  struct Case {
    const char* type;
    const Component& component;
    unsigned hooks;
  };
  NoHooks none;
  OnlyFixed fixed;
  PostAndUpdate postAndUpdate;
  InheritsUpdate inherits;
  AddsPostToInherited addsPost;
  WithoutMacro withoutMacro;
  const Case cases[] = {
      {"NoHooks", none, 0},
      {"OnlyFixed", fixed, kFixedUpdateHook},
      {"PostAndUpdate", postAndUpdate, kUpdateHook | kPostUpdateHook},
      {"InheritsUpdate", inherits, kUpdateHook},
      {"AddsPostToInherited", addsPost, kUpdateHook | kPostUpdateHook},
      {"WithoutMacro", withoutMacro, engine::kAllFrameHooks},
  };
  for (const Case& c : cases) EXPECT_EQ(c.component.frameHooks(), c.hooks) << c.type;
}

// ---- the order of each list -------------------------------------------------------------------

// Calls per hook: "name" in call order.
std::map<std::string, std::vector<std::string>> g_calls;

struct Traits {
  std::string name;
  int order = 0;
};
// Reports its Start and frame hooks under its name. The types built on it differ only in which
// frame hooks they declare.
class Traced : public Component {
 public:
  explicit Traced(Traits t) : traits(std::move(t)) {}
  Traits traits;
  int ExecutionOrder() const override { return traits.order; }
  void Start() override { Note("start"); }

 protected:
  void Note(const char* hook) { g_calls[hook].push_back(traits.name); }
};
class TracedFixed : public Traced {
  SPINFORGE_COMPONENT(TracedFixed)
  using Traced::Traced;
  void FixedUpdate() override { Note("fixed"); }
};
class TracedUpdate : public Traced {
  SPINFORGE_COMPONENT(TracedUpdate)
  using Traced::Traced;
  void Update() override { Note("update"); }
};
class TracedPost : public Traced {
  SPINFORGE_COMPONENT(TracedPost)
  using Traced::Traced;
  void PostUpdate() override { Note("post"); }
};
class TracedAll : public Traced {
  SPINFORGE_COMPONENT(TracedAll)
  using Traced::Traced;
  void FixedUpdate() override { Note("fixed"); }
  void Update() override { Note("update"); }
  void PostUpdate() override { Note("post"); }
};
class TracedNone : public Traced {
  SPINFORGE_COMPONENT(TracedNone)
  using Traced::Traced;
};

enum class Kind { Fixed, Update, Post, All, None };
struct Planned {
  Kind kind;
  const char* name;
  int order;
};

// What the world should do, computed the plain way: every component whose type declares the hook,
// by execution order, then creation order.
struct Expected {
  struct Made {
    Planned plan;
    std::uint64_t id;
  };
  std::vector<Made> made;
  std::vector<std::string> Hook(const char* hook) const {
    auto declares = [hook](Kind k) {
      const std::string h = hook;
      if (k == Kind::All) return true;
      return (h == "fixed" && k == Kind::Fixed) || (h == "update" && k == Kind::Update) ||
             (h == "post" && k == Kind::Post);
    };
    std::vector<Made> on;
    for (const Made& m : made)
      if (declares(m.plan.kind)) on.push_back(m);
    std::sort(on.begin(), on.end(), [](const Made& a, const Made& b) {
      return a.plan.order != b.plan.order ? a.plan.order < b.plan.order : a.id < b.id;
    });
    std::vector<std::string> names;
    for (const Made& m : on) names.push_back(m.plan.name);
    return names;
  }
};

Component& Make(engine::Node& node, const Planned& s) {
  Traits t{s.name, s.order};
  switch (s.kind) {
    case Kind::Fixed:
      return node.AddComponent<TracedFixed>(t);
    case Kind::Update:
      return node.AddComponent<TracedUpdate>(t);
    case Kind::Post:
      return node.AddComponent<TracedPost>(t);
    case Kind::All:
      return node.AddComponent<TracedAll>(t);
    case Kind::None:
      break;
  }
  return node.AddComponent<TracedNone>(t);
}

class Spawner : public Component {
  SPINFORGE_COMPONENT(Spawner)
  std::vector<Planned> wave;
  Expected* expected = nullptr;
  void Update() override {
    for (const Planned& s : wave) {
      Component& c = Make(node().world()->CreateNode(s.name), s);
      expected->made.push_back({s, c.InstanceId()});
    }
    wave.clear();
  }
};

TEST(FrameHooks, EachListKeepsExecutionThenCreationOrderAsComponentsArriveInWaves) {
  g_calls.clear();
  testing_support::TestEngine t;
  Expected expected;
  // Loaded with the scene.
  const std::vector<Planned> first = {
      {Kind::All, "a0", 0},  {Kind::Update, "u3", 3},   {Kind::Fixed, "f-5", -5}, {Kind::None, "n0", 0},
      {Kind::Post, "p0", 0}, {Kind::Update, "u-5", -5}, {Kind::All, "a3", 3}};
  // Made during an Update; orders that fall before, between and after those already there.
  const std::vector<Planned> second = {{Kind::Update, "u-9", -9},
                                       {Kind::All, "a0b", 0},
                                       {Kind::Post, "p-5", -5},
                                       {Kind::None, "n-9", -9},
                                       {Kind::Fixed, "f9", 9}};
  // Made between frames.
  const std::vector<Planned> third = {{Kind::All, "a-5", -5}, {Kind::Update, "u0", 0}, {Kind::Post, "p9", 9}};

  Spawner* spawner = nullptr;
  t.LoadScene([&](engine::World& w) {
    for (const Planned& s : first) expected.made.push_back({s, Make(w.CreateNode(s.name), s).InstanceId()});
    spawner = &w.CreateNode("spawner").AddComponent<Spawner>();
    spawner->expected = &expected;
    spawner->wave = second;
  });

  // 0.02 s is exactly one physics step a frame.
  t.Step(0.02);
  // The second wave was made during this frame's Update: none of it ran in this frame.
  const std::vector<std::string> firstWave = [&] {
    Expected only;
    only.made.assign(expected.made.begin(),
                     expected.made.begin() + static_cast<std::ptrdiff_t>(first.size()));
    return only.Hook("post");
  }();
  EXPECT_EQ(g_calls["post"], firstWave);
  EXPECT_EQ(g_calls["start"].size(), first.size()) << "a type without frame hooks still starts";

  for (const Planned& s : third) {
    engine::Node& n = t.world().CreateNode(s.name);
    expected.made.push_back({s, Make(n, s).InstanceId()});
  }
  g_calls.clear();
  t.Step(0.02);
  EXPECT_EQ(g_calls["start"].size(), second.size() + third.size());
  for (const char* hook : {"fixed", "update", "post"}) EXPECT_EQ(g_calls[hook], expected.Hook(hook)) << hook;
}

// ---- destroyed at once during a walk ----------------------------------------------------------

std::vector<std::string> g_log;

// Every hook, logged as "label:hook". In killIn it destroys the victim's node at once, as a hook
// that unloads a level or a callback that removes its own object would.
class Actor : public Component {
  SPINFORGE_COMPONENT(Actor)
  std::string label;
  int order = 0;
  std::string killIn;
  engine::Handle<engine::Node> victim;

  int ExecutionOrder() const override { return order; }
  void OnCreate() override { Hook("create"); }
  void OnEnabled() override { Hook("enabled"); }
  void Start() override { Hook("start"); }
  void FixedUpdate() override { Hook("fixed"); }
  void Update() override { Hook("update"); }
  void PostUpdate() override { Hook("post"); }
  void OnDisabled() override { Hook("disabled"); }
  void OnDestroyed() override { Hook("destroyed"); }

 private:
  void Hook(const std::string& hook) {
    g_log.push_back(label + ":" + hook);
    if (hook != killIn) return;
    if (engine::Node* v = victim.Get()) node().world()->DestroyImmediate(*v);
  }
};

struct KillCase {
  const char* name;
  const char* hook;                // the killer's hook that destroys the victim
  bool parentStartsInactive;       // so that the first activation walks the tree, not a load batch
  std::vector<std::string> heard;  // that hook's calls over the whole run, in order
  int victimDestroyed;             // OnDestroyed calls the victim gets (none if it never was created)
};
void PrintTo(const KillCase& c, std::ostream* os) {
  *os << c.name;
}

class DestroyedDuringAWalk : public ::testing::TestWithParam<KillCase> {};

TEST_P(DestroyedDuringAWalk, IsNotCalledAgainAndNoOtherComponentIsCalledTwice) {
  const KillCase& c = GetParam();
  g_log.clear();
  testing_support::TestEngine t;
  engine::Node* parent = nullptr;
  t.LoadScene([&](engine::World& w) {
    parent = &w.CreateNode("parent");
    if (c.parentStartsInactive) parent->SetActive(false);
    // Killer first, the victim next, a bystander last: in every hook's order and in the tree.
    auto& killer = w.CreateNode("k", parent).AddComponent<Actor>();
    auto& victim = w.CreateNode("v", parent).AddComponent<Actor>();
    auto& bystander = w.CreateNode("b", parent).AddComponent<Actor>();
    killer.label = "killer";
    killer.order = -1;
    killer.killIn = c.hook;
    killer.victim = &victim.node();
    victim.label = "victim";
    bystander.label = "bystander";
    bystander.order = 1;
  });
  parent->SetActive(true);
  t.Step(0.02);  // Start, one physics step, Update, PostUpdate
  t.world().DestroyImmediate(*parent);
  t.Step(0.02);  // nothing left on any list may be touched

  std::vector<std::string> heard;
  const std::string suffix = std::string(":") + c.hook;
  for (const std::string& line : g_log)
    if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
      heard.push_back(line.substr(0, line.size() - suffix.size()));
  EXPECT_EQ(heard, c.heard);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "victim:destroyed"), c.victimDestroyed);
  auto after = std::find(g_log.begin(), g_log.end(), "victim:destroyed");
  for (auto it = after == g_log.end() ? after : after + 1; it != g_log.end(); ++it) {
    EXPECT_NE(it->rfind("victim:", 0), 0u) << *it;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Walks, DestroyedDuringAWalk,
    ::testing::Values(
        // The load batch creates the three in order: the victim goes before its OnCreate.
        KillCase{"OnCreateInALoadBatch", "create", false, {"killer", "bystander"}, 0},
        KillCase{"OnEnabledInALoadBatch", "enabled", false, {"killer", "bystander"}, 0},
        KillCase{"OnEnabledWhileActivatingTheTree", "enabled", true, {"killer", "bystander"}, 0},
        KillCase{"Start", "start", false, {"killer", "bystander"}, 1},
        KillCase{"FixedUpdate", "fixed", false, {"killer", "bystander"}, 1},
        KillCase{"Update", "update", false, {"killer", "bystander"}, 1},
        KillCase{"PostUpdate", "post", false, {"killer", "bystander"}, 1},
        // The parent's destruction disables the killer first; the victim is then disabled once,
        // by its own destruction, and not again by the parent's.
        KillCase{
            "OnDisabledWhileTheParentIsDestroyed", "disabled", false, {"killer", "victim", "bystander"}, 1}),
    [](const auto& tc) { return std::string(tc.param.name); });

class DestroysItsOwnNode : public ::testing::TestWithParam<const char*> {};

TEST_P(DestroysItsOwnNode, InAnyHookWithoutBeingTouchedAgainWhileTheFrameGoesOn) {
  const std::string hook = GetParam();
  g_log.clear();
  testing_support::TestEngine t;
  engine::Handle<engine::Node> self;
  t.LoadScene([&](engine::World& w) {
    auto& actor = w.CreateNode("self").AddComponent<Actor>();
    actor.label = "self";
    actor.killIn = hook;
    actor.victim = self = &actor.node();
    auto& after = w.CreateNode("after").AddComponent<Actor>();
    after.label = "after";
    after.order = 1;
  });
  t.Step(0.02);
  if (engine::Node* n = self.Get()) n->SetActive(false);  // OnDisabled
  t.Step(0.02);

  EXPECT_FALSE(self.Get());
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "self:destroyed"), 1);
  auto gone = std::find(g_log.begin(), g_log.end(), "self:destroyed");
  for (auto it = gone == g_log.end() ? gone : gone + 1; it != g_log.end(); ++it) {
    EXPECT_NE(it->rfind("self:", 0), 0u) << *it;
  }
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "after:update"), 2);
}

INSTANTIATE_TEST_SUITE_P(Hooks, DestroysItsOwnNode,
                         ::testing::Values("create", "enabled", "start", "fixed", "update", "post",
                                           "disabled"),
                         [](const auto& tc) { return std::string(tc.param); });

}  // namespace
