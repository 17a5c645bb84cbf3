// A node's "active in the tree" flag as nodes are switched and moved around, checked after every
// step against a walk up the parents, together with the hooks it drives.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "support/TestEngine.h"

namespace {

using engine::Node;

// Counts its enabling hooks and frames; a copy starts from zero.
class Watcher : public engine::Component {
  SPINFORGE_COMPONENT(Watcher)
  engine::NotCopied<int> enabled;
  engine::NotCopied<int> disabled;
  engine::NotCopied<int> updates;
  void OnEnabled() override { ++*enabled; }
  void OnDisabled() override { ++*disabled; }
  void Update() override { ++*updates; }
};

bool ActiveByWalk(const Node& n) {
  for (const Node* p = &n; p; p = p->parent())
    if (!p->active()) return false;
  return true;
}

// The scene, by name:   A ─ A1 ─ A2      B ─ B1
// Every node has a Watcher. Nodes added by a step are named by it.
struct Scene {
  testing_support::TestEngine t;
  std::map<std::string, Node*> nodes;

  Scene() {
    t.LoadScene([this](engine::World& w) {
      Add("A", w.CreateNode("A"));
      Add("A1", w.CreateNode("A1", nodes["A"]));
      Add("A2", w.CreateNode("A2", nodes["A1"]));
      Add("B", w.CreateNode("B"));
      Add("B1", w.CreateNode("B1", nodes["B"]));
    });
  }
  void Add(const std::string& name, Node& n) {
    nodes[name] = &n;
    if (!n.GetComponent<Watcher>()) n.AddComponent<Watcher>();
  }
  // A copied or adopted tree: its root under name, its descendants under name/child/...
  void AddTree(const std::string& name, Node& root) {
    Add(name, root);
    for (const auto& c : root.children()) AddTree(name + "/" + c->name(), *c);
  }
  Node& operator[](const std::string& name) { return *nodes.at(name); }
};

struct Step {
  std::string what;
  std::function<void(Scene&)> run;
};
Step Off(std::string n) {
  return {n + " off", [n](Scene& s) { s[n].SetActive(false); }};
}
Step On(std::string n) {
  return {n + " on", [n](Scene& s) { s[n].SetActive(true); }};
}
Step Under(std::string n, std::string parent) {
  return {n + " under " + parent, [n, parent](Scene& s) { s[n].SetParent(&s[parent]); }};
}
Step ToRoot(std::string n) {
  return {n + " to the root", [n](Scene& s) { s[n].SetParent(nullptr); }};
}
Step Keep(std::string n) {
  return {n + " kept across loads", [n](Scene& s) { s[n].KeepAcrossSceneLoads(); }};
}
Step Copy(std::string n, std::string parent, std::string as) {
  return {"copy of " + n + " under " + parent,
          [n, parent, as](Scene& s) { s.AddTree(as, s.t.world().Instantiate(s[n], &s[parent])); }};
}
// A tree built outside any world, T ─ T1 ─ T2, with T1 switched off, joins under parent.
Step AdoptUnder(std::string parent) {
  return {"a loader's tree under " + parent, [parent](Scene& s) {
            auto t = std::make_unique<Node>("T");
            t->AddComponent<Watcher>();
            Node& t1 = t->AddChild(std::make_unique<Node>("T1"));
            t1.AddComponent<Watcher>();
            t1.AddChild(std::make_unique<Node>("T2")).AddComponent<Watcher>();
            t1.SetActive(false);
            EXPECT_FALSE(t1.activeInTree());
            EXPECT_FALSE(t1.child(0)->activeInTree()) << "outside any world too";
            s.AddTree("T", s[parent].AddChild(std::move(t)));
          }};
}

struct MoveCase {
  const char* name;
  std::vector<Step> steps;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

class ActiveInTree : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ActiveInTree, FollowsEveryActivationAndMoveAndDrivesTheHooks) {
  Scene s;
  s.t.Step();
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE("after " + step.what);
    step.run(s);
    for (auto& [name, node] : s.nodes) {
      auto* w = node->GetComponent<Watcher>();
      *w->updates = 0;
      const bool expected = ActiveByWalk(*node);
      EXPECT_EQ(node->activeInTree(), expected) << name;
      EXPECT_EQ(w->enabledInTree(), expected) << name;
      // OnEnabled and OnDisabled alternate, starting with OnEnabled: one more of the first exactly
      // while the node is active in the tree.
      EXPECT_EQ(*w->enabled - *w->disabled, expected ? 1 : 0) << name;
    }
    s.t.Step();
    for (auto& [name, node] : s.nodes)
      EXPECT_EQ(*node->GetComponent<Watcher>()->updates, ActiveByWalk(*node) ? 1 : 0) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ActiveInTree,
    ::testing::Values(
        MoveCase{"ParentOffThenChildOffThenBothBackOn", {Off("A"), Off("A1"), On("A"), On("A1")}},
        MoveCase{"ChildSwitchedWhileItsParentIsOff", {Off("A"), Off("A2"), On("A2"), On("A")}},
        MoveCase{"MovedUnderAnInactiveParentAndBack",
                 {Off("B"), Under("A1", "B"), Under("A1", "A"), Under("A1", "B"), On("B")}},
        MoveCase{"MovedOutFromUnderAnInactiveParent", {Off("A"), Under("A1", "B"), ToRoot("A2"), On("A")}},
        MoveCase{"InactiveNodeMovedUnderAnInactiveParent",
                 {Off("A1"), Off("B"), Under("A1", "B1"), On("B"), On("A1"), Off("A"), Under("B", "A")}},
        MoveCase{"KeptAcrossLoadsFromUnderAnInactiveParent", {Off("A1"), Keep("A2"), On("A1")}},
        MoveCase{"CopyOfATreeWithAnInactiveNodeUnderAnInactiveParent",
                 {Off("A1"), Off("B"), Copy("A", "B1", "C"), On("B"), On("C/A1"), Off("C")}},
        MoveCase{"LoadersTreeAdoptedUnderAnInactiveParent",
                 {Off("A1"), AdoptUnder("A2"), On("A1"), On("T/T1"), Under("T/T1", "B"), Off("B")}}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
