// The one dispatch rule every callback list follows, and the world's own subsystem state.
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/TestEngine.h"

namespace {

using engine::Signal;
using engine::Subscription;

TEST(Signal, CallsHandlersInConnectionOrderUntilTheirSubscriptionEnds) {
  Signal<int> signal;
  std::vector<std::string> calls;
  Subscription a = signal.Connect([&](int v) { calls.push_back("a" + std::to_string(v)); });
  Subscription b = signal.Connect([&](int v) { calls.push_back("b" + std::to_string(v)); });
  signal.Emit(1);
  a.Reset();
  signal.Emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_EQ(signal.size(), 1u);
}

TEST(Signal, AHandlerRemovedDuringADispatchIsNotCalledLaterInIt) {
  // The first handler ends the second's subscription, as a handler that destroys another object
  // would: the dying one must not be called, in this dispatch or later.
  Signal<> signal;
  std::vector<std::string> calls;
  Subscription second;
  Subscription first = signal.Connect([&] {
    calls.push_back("first");
    second.Reset();
  });
  second = signal.Connect([&] { calls.push_back("second"); });
  signal.Emit();
  signal.Emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST(Signal, AHandlerAddedDuringADispatchIsFirstCalledByTheNext) {
  Signal<> signal;
  std::vector<std::string> calls;
  std::vector<Subscription> added;
  Subscription adder = signal.Connect([&] {
    calls.push_back("adder");
    // Many additions force the slot list to grow while the adder itself is running.
    for (int i = 0; i < 20; ++i) added.push_back(signal.Connect([&] { calls.push_back("late"); }));
    adder.Reset();
  });
  signal.Emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
  calls.clear();
  signal.Emit();
  EXPECT_EQ(calls.size(), 20u);
}

TEST(Signal, AHandlerMayRemoveItselfAndDispatchAgainFromInside) {
  Signal<int> signal;
  std::vector<int> heard;
  Subscription self;
  self = signal.Connect([&](int depth) {
    heard.push_back(depth);
    if (depth < 3) signal.Emit(depth + 1);
    if (depth == 1) self.Reset();  // after the nested dispatches, while still inside one
  });
  signal.Emit(1);
  signal.Emit(1);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(signal.empty());
}

TEST(Signal, ASubscriptionMayOutliveItsSignalAndACopyStartsEmpty) {
  Subscription kept;
  {
    Signal<> signal;
    kept = signal.Connect([] {});
    Signal<> copy = signal;
    EXPECT_TRUE(copy.empty());
  }
  kept.Reset();  // the signal is gone: nothing to do, nothing touched
  SUCCEED();
}

TEST(Signal, AHandlerThatThrowsEndsTheDispatchAndLeavesTheSignalUsable) {
  Signal<> signal;
  int after = 0;
  Subscription bad = signal.Connect([] { throw std::runtime_error("boom"); });
  Subscription good = signal.Connect([&] { ++after; });
  EXPECT_THROW(signal.Emit(), std::runtime_error);
  EXPECT_EQ(after, 0);
  bad.Reset();
  signal.Emit();
  EXPECT_EQ(after, 1);
}

TEST(FramePhases, ACallbackReleasedByAnEarlierOneInTheSamePhaseIsNotCalled) {
  testing_support::TestEngine te;
  std::vector<std::string> calls;
  engine::Subscription victim;
  engine::Subscription killer = te.engine.AddPhaseCallback(engine::FramePhase::Draw, [&] {
    calls.push_back("killer");
    victim.Reset();
  });
  victim = te.engine.AddPhaseCallback(engine::FramePhase::Draw, [&] { calls.push_back("victim"); });
  te.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
}

TEST(FramePhases, OneFailingCallbackDoesNotKeepTheOthersOfItsPhaseFromRunning) {
  testing_support::TestEngine te;
  int ran = 0;
  engine::Log::SetStandardError(false);
  auto bad = te.engine.AddPhaseCallback(engine::FramePhase::Flush, [] { throw std::runtime_error("x"); });
  auto good = te.engine.AddPhaseCallback(engine::FramePhase::Flush, [&] { ++ran; });
  te.Step();
  engine::Log::SetStandardError(true);
  EXPECT_EQ(ran, 1);
}

// World state: each world has its own, made on first use and ended with the world.
struct CountedState {
  static inline int alive = 0;
  CountedState() { ++alive; }
  ~CountedState() { --alive; }
  CountedState(const CountedState&) = delete;
  CountedState& operator=(const CountedState&) = delete;
  int value = 0;
};

TEST(WorldState, TwoWorldsKeepTheirOwnStateAndEachEndsItsOwn) {
  {
    testing_support::TestEngine first;
    EXPECT_EQ(first.world().FindState<CountedState>(), nullptr);
    first.world().State<CountedState>().value = 1;
    {
      testing_support::TestEngine second;
      second.world().State<CountedState>().value = 2;
      EXPECT_EQ(CountedState::alive, 2);
      EXPECT_EQ(first.world().State<CountedState>().value, 1);
    }
    EXPECT_EQ(CountedState::alive, 1);
    EXPECT_EQ(first.world().FindState<CountedState>()->value, 1);
  }
  EXPECT_EQ(CountedState::alive, 0);
}

// A component that unregisters from its world's state when it goes: the state must still be
// there while the world's nodes are torn down.
struct Registry {
  std::vector<int> members;
};
class Member : public engine::Component {
  SPINFORGE_COMPONENT(Member)
  void OnEnabled() override { node().world()->State<Registry>().members.push_back(1); }
  void OnDisabled() override { node().world()->State<Registry>().members.pop_back(); }
};

TEST(WorldState, OutlivesTheNodesThatUnregisterFromItAtTeardown) {
  auto te = std::make_unique<testing_support::TestEngine>();
  te->world().CreateNode("a").AddComponent<Member>();
  te->world().CreateNode("b").AddComponent<Member>();
  EXPECT_EQ(te->world().State<Registry>().members.size(), 2u);
  te.reset();  // would read freed state if the slots went before the nodes
  SUCCEED();
}

}  // namespace
