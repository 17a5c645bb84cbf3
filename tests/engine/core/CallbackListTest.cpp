// Callback lists follow the one dispatch rule of Signal.h while keeping their own copy semantics.
#include "engine/core/CallbackList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "support/TestEngine.h"

namespace {

using List = engine::CallbackList<int>;

// A list wired to three nodes of a running world: "first" does what the case asks, then "second"
// and "third" report.
struct Wired {
  // Declared first and so destroyed last: the list and the callbacks that capture this struct are
  // gone before the engine and its nodes.
  testing_support::TestEngine t;
  engine::Node* a = nullptr;
  engine::Node* b = nullptr;
  engine::Node* c = nullptr;
  List list;
  std::vector<std::string> calls;

  // The scene is loaded before anything is wired, because the targeted adds need the three nodes.
  // The callbacks capture this, so a Wired must stay where it was built.
  explicit Wired(const std::function<void(Wired&)>& first) {
    t.LoadScene([this](engine::World& w) {
      a = &w.CreateNode("a");
      b = &w.CreateNode("b");
      c = &w.CreateNode("c");
    });
    // Logs before it runs the case's change, so whatever a nested invoke logs comes after
    // "first1".
    list.Add(*a, [this, first](int v) {
      calls.push_back("first" + std::to_string(v));
      first(*this);
    });
    list.Add(*b, [this](int v) { calls.push_back("second" + std::to_string(v)); });
    list.AddTargeted(*c, [this](engine::Object&, int v) { calls.push_back("third" + std::to_string(v)); });
  }
};

struct DuringCase {
  const char* name;
  std::function<void(Wired&)> first;  // what the first callback does during the first invoke
  std::vector<std::string> calls;     // over Invoke(1) then Invoke(2)
  // Checked after both invokes. An entry whose target was destroyed is skipped but still counted,
  // which is why TargetDestroyed expects 3.
  std::size_t sizeAfter;
};
// GoogleTest finds this by overload and prints the case's name instead of its raw bytes.
void PrintTo(const DuringCase& c, std::ostream* os) {
  *os << c.name;
}

class ChangedDuringAnInvoke : public ::testing::TestWithParam<DuringCase> {};

// Invoke(1) shows what a change does to the dispatch already under way, and Invoke(2) what it
// leaves behind. Both go into one call log, so the order across the two invokes is checked as
// well.
TEST_P(ChangedDuringAnInvoke, FollowsTheDispatchRule) {
  const DuringCase& c = GetParam();
  bool done = false;
  Wired w([&](Wired& self) {
    // The flag is set before the change runs, so the change happens once. Without that, the case
    // that invokes the list again from its first callback would recurse without end.
    if (!std::exchange(done, true)) c.first(self);
  });
  w.list.Invoke(1);
  w.list.Invoke(2);
  EXPECT_EQ(w.calls, c.calls);
  EXPECT_EQ(w.list.size(), c.sizeAfter);
  EXPECT_EQ(w.list.entries().size(), c.sizeAfter);
}

const std::vector<std::string> kAllTwice = {"first1", "second1", "third1", "first2", "second2", "third2"};

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedDuringAnInvoke,
    ::testing::Values(DuringCase{"Nothing", [](Wired&) {}, kAllTwice, 3},
                      // Removed: not called afterwards, not even later in the same invoke.
                      DuringCase{"Cleared", [](Wired& w) { w.list.Clear(); }, {"first1"}, 0},
                      DuringCase{"TargetDestroyed",
                                 [](Wired& w) { w.t.world().DestroyImmediate(*w.b); },
                                 {"first1", "third1", "first2", "third2"},
                                 3},
                      DuringCase{"ClearedByANestedInvoke",
                                 [](Wired& w) {
                                   w.list.Invoke(
                                       9);  // calls all three; the Clear after it ends the outer invoke
                                   // At this point the outer Invoke(1) still has "second" and
                                   // "third" ahead of it. Neither "second1" nor "third1" is
                                   // logged, and Invoke(2) then finds nothing to call.
                                   w.list.Clear();
                                 },
                                 {"first1", "first9", "second9", "third9"},
                                 0},
                      DuringCase{"ReplacedByAssignment",
                                 [](Wired& w) {
                                   // A local list: its entry has to be copied into w.list, since
                                   // other is gone by the time Invoke(2) logs "other2". The
                                   // assignment also drops "second" and "third" from the invoke in
                                   // progress.
                                   List other;
                                   other.Add([&w](int v) { w.calls.push_back("other" + std::to_string(v)); });
                                   w.list = other;
                                 },
                                 {"first1", "other2"},
                                 1},
                      // Added: first called by the next invoke; many, so that storage must grow meanwhile.
                      DuringCase{"ManyAdded",
                                 [](Wired& w) {
                                   // Only the last of the twenty reports, which keeps the expected
                                   // log short while still showing that the entry added last is
                                   // reached. The size is 3 + 20 = 23.
                                   for (int i = 0; i < 20; ++i)
                                     w.list.Add([&w, i](int v) {
                                       if (i == 19) w.calls.push_back("added" + std::to_string(v));
                                     });
                                   EXPECT_EQ(w.list.size(), 23u) << "counted at once, for the next invoke";
                                 },
                                 {"first1", "second1", "third1", "first2", "second2", "third2", "added2"},
                                 23},
                      DuringCase{"ClearedThenAdded",
                                 [](Wired& w) {
                                   // The new entry must not be taken for one of the removed three:
                                   // "fresh1" is not logged, although the list is no longer empty
                                   // when the first callback returns.
                                   w.list.Clear();
                                   w.list.Add(
                                       [&w](int v) { w.calls.push_back("fresh" + std::to_string(v)); });
                                 },
                                 {"first1", "fresh2"},
                                 1}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Destruction differs from Clear here: the callbacks still ahead in the running invoke are called.
// Invoke therefore can't depend on the list object once a callback has returned.
TEST(CallbackList, MayBeDestroyedByItsOwnCallbackAndFinishesTheInvoke) {
  // As a tween's completion callback that destroys the tween's own node does.
  auto list = std::make_unique<engine::CallbackList<>>();
  std::vector<std::string> calls;
  list->Add([&] {
    calls.push_back("destroys");
    list.reset();
  });
  list->Add([&] { calls.push_back("after"); });
  list->Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"destroys", "after"}));
}

TEST(CallbackList, AnInvokeCopiesNoCallback) {
  // Declaring the copy constructor suppresses the implicit move constructor, so a move of a
  // Counted is counted as a copy too.
  struct Counted {
    int* copies;
    Counted(int* c) : copies(c) {}
    Counted(const Counted& o) : copies(o.copies) { ++*copies; }
    void operator()() const {}
  };
  int copies = 0;
  engine::CallbackList<> list;
  list.Add(Counted{&copies}, "a label long enough to live on the heap, copied if the entry were");
  list.Add(Counted{&copies});
  // Wiring may copy the callables into the list, so the count starts again here and covers the
  // three invokes alone.
  copies = 0;
  for (int i = 0; i < 3; ++i) list.Invoke();
  EXPECT_EQ(copies, 0);
}

TEST(CallbackList, ACopyOwnsItsEntries) {
  testing_support::TestEngine t;
  t.LoadScene([](engine::World&) {});
  engine::Node& original = t.world().CreateNode("original");
  engine::Node& copyTarget = t.world().CreateNode("copy");
  std::vector<std::string> calls;
  List list;
  // The callback logs the target it is handed and captures no node, so the same callable says
  // "original" from one list and "copy" from the other.
  list.AddTargeted(
      original, [&](engine::Object& target, int) { calls.push_back(target.name()); }, "Node.Say");

  List copy = list;
  engine::ObjectRemap remap;
  remap.Add(&original, &copyTarget);
  // Replaces the copy's target, original, with copyTarget. The entries are the copy's own, so list
  // keeps calling original.
  copy.RemapReferences(remap);
  copy.Add([&](int) { calls.push_back("extra"); });
  list.Invoke(0);
  copy.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"original", "copy", "extra"}));
  EXPECT_EQ(list.entries()[0].target.Get(), &original) << "remapping the copy left the original alone";
  EXPECT_EQ(copy.entries()[0].label, "Node.Say");

  copy.Clear();
  EXPECT_EQ(list.size(), 1u);
  List empty;
  EXPECT_TRUE(List(empty).empty());
}

TEST(CallbackList, ACopyMadeDuringAnInvokeHasTheCallbacksAddedByIt) {
  // A callback that instantiates its own node copies the list it is running in.
  engine::CallbackList<> list;
  std::unique_ptr<engine::CallbackList<>> copy;
  std::vector<std::string> calls;
  list.Add([&] {
    calls.push_back("copier");
    // Counted at once but not called in this invoke, so the copy taken on the next line has two
    // entries.
    list.Add([&] { calls.push_back("added"); });
    // The copied callback still refers to the outer list and copy. When the copy is invoked it
    // adds to list, not to itself, and this check keeps it from replacing the copy that is running
    // it.
    if (!copy) copy = std::make_unique<engine::CallbackList<>>(list);
  });
  list.Invoke();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->size(), 2u);
  // Drops the "copier" logged by the first invoke, so that the comparison covers the copy's calls
  // alone.
  calls.clear();
  copy->Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"copier", "added"}));
}

}  // namespace
