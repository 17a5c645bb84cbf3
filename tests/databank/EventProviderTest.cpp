/*
 * Raises named events and checks which handlers run, how often and in what order. Counter counts
 * its calls and can run extra code through its also callback, which is how the raise tests change
 * the handler set while it is being walked; Recorder keeps the payloads it was given. The provider
 * is reached through static calls, so the tests share its state. Several of them reuse the name
 * "e", and their counts hold only if no handler is left over from an earlier test.
 */
#include "databank/core/EventProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "databank/DataBankFixture.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using Testing::Counter;
using Testing::DataBankTest;
using Testing::Recorder;

class EventProviderTest : public DataBankTest {};

TEST_F(EventProviderTest, HandlerRegisteredTwiceRunsOnceAndOneUnregistrationRemovesIt) {
  Counter counter;
  EventProvider<>::RegisterEvent("OnEnemyKilled", counter.Handler());
  // Handler() is asked for again at each call, so the provider has to recognise the second result
  // as the handler it already holds.
  EventProvider<>::RegisterEvent("OnEnemyKilled", counter.Handler());

  EventProvider<>::Invoke("OnEnemyKilled");
  EXPECT_EQ(counter.calls, 1);

  EventProvider<>::UnregisterEvent("OnEnemyKilled", counter.Handler());
  // Had the duplicate been stored as a second entry, one would survive the single removal and this
  // raise would bring the count to 2.
  EventProvider<>::Invoke("OnEnemyKilled");
  EXPECT_EQ(counter.calls, 1);
}

TEST_F(EventProviderTest, IdentityIsOperationAndObject) {
  Counter a, b;
  EventProvider<>::RegisterEvent("e", a.Handler());
  EventProvider<>::RegisterEvent("e", b.Handler());
  EventProvider<>::UnregisterEvent("e", a.Handler());

  EventProvider<>::Invoke("e");
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(b.calls, 1) << "removing a's handler must leave b's, which calls the same operation";
}

TEST_F(EventProviderTest, UnknownNamesAndUnregisteredHandlersAreIgnored) {
  Counter counter;
  EXPECT_NO_THROW(EventProvider<>::Invoke("nobody"));
  EXPECT_NO_THROW(EventProvider<>::UnregisterEvent("nobody", counter.Handler()));
  EventProvider<>::RegisterEvent("e", counter.Handler());
  // This leaves a name that was once in use but has no handlers, a different state from "nobody",
  // which was never registered.
  EventProvider<>::UnregisterEvent("e", counter.Handler());
  EXPECT_NO_THROW(EventProvider<>::Invoke("e")) << "a name whose handlers were all removed";
  EXPECT_EQ(counter.calls, 0);
}

TEST_F(EventProviderTest, NamesAndPayloadKindsAreSeparate) {
  Counter plain;
  Recorder<int> ints;
  Recorder<float> floats;
  EventProvider<>::RegisterEvent("Hit", plain.Handler());
  EventProvider<int>::RegisterEvent("Hit", ints.Handler());
  EventProvider<float>::RegisterEvent("Hit", floats.Handler());

  EventProvider<int>::Invoke("Hit", 4);
  // Lower case "hit" is another name without handlers, so the plain counter stays at 0 although
  // "Hit" has one.
  EventProvider<>::Invoke("hit");

  EXPECT_EQ(plain.calls, 0);
  EXPECT_EQ(ints.seen, (std::vector<int>{4}));
  EXPECT_TRUE(floats.seen.empty());
}

TEST_F(EventProviderTest, HandlersRunInRegistrationOrderAlsoAfterRemovals) {
  std::vector<int> order;
  std::vector<std::unique_ptr<Counter>> counters;
  for (int i = 0; i < 5; ++i) {
    // Each counter sits in its own allocation, because handlers registered in earlier rounds refer
    // to it and the vector moves its elements as it grows.
    counters.push_back(std::make_unique<Counter>());
    counters.back()->also = [&order, i] { order.push_back(i); };
    EventProvider<>::RegisterEvent("e", counters.back()->Handler());
  }
  // The removal comes from the middle on purpose: filling the gap with the last handler would give
  // 0, 4, 2, 3 instead of 0, 2, 3, 4.
  EventProvider<>::UnregisterEvent("e", counters[1]->Handler());

  EventProvider<>::Invoke("e");
  EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 4}));
}

// Changes to the handler set during a raise, for a small set and for one big enough that adding
// during the raise moves its slots.
class EventProviderRaiseTest : public DataBankTest, public ::testing::WithParamInterface<int> {};

TEST_P(EventProviderRaiseTest, SelfUnregisterCompletesRaiseAndAddedHandlerWaitsForNextRaise) {
  const int others = GetParam();
  // Sized once and not grown afterwards, so the counters stay at the addresses their handlers
  // refer to.
  std::vector<Counter> crowd(others);
  Counter self, late;
  self.also = [&] {
    // Both changes happen while the provider is calling this very handler. As self is gone
    // afterwards, the block runs once and late is added once.
    EventProvider<>::UnregisterEvent("e", self.Handler());
    EventProvider<>::RegisterEvent("e", late.Handler());
  };
  EventProvider<>::RegisterEvent("e", self.Handler());
  for (auto& c : crowd) EventProvider<>::RegisterEvent("e", c.Handler());

  EventProvider<>::Invoke("e");
  EXPECT_EQ(self.calls, 1);
  EXPECT_EQ(late.calls, 0) << "a handler added during a raise is first called by the next one";
  for (auto& c : crowd) EXPECT_EQ(c.calls, 1) << "the rest of the raise still runs";

  EventProvider<>::Invoke("e");
  EXPECT_EQ(self.calls, 1);
  EXPECT_EQ(late.calls, 1);
  for (auto& c : crowd) EXPECT_EQ(c.calls, 2);
}

TEST_P(EventProviderRaiseTest, HandlerRemovedByAnEarlierHandlerIsNotCalledLaterInThatRaise) {
  const int others = GetParam();
  std::vector<Counter> crowd(others);
  Counter remover, victim, last;
  // In the second raise the victim is already gone, so this removal finds nothing and must be
  // harmless.
  remover.also = [&] { EventProvider<>::UnregisterEvent("e", victim.Handler()); };
  EventProvider<>::RegisterEvent("e", remover.Handler());
  for (auto& c : crowd) EventProvider<>::RegisterEvent("e", c.Handler());
  EventProvider<>::RegisterEvent("e", victim.Handler());
  EventProvider<>::RegisterEvent("e", last.Handler());

  EventProvider<>::Invoke("e");
  EventProvider<>::Invoke("e");
  EXPECT_EQ(victim.calls, 0) << "its owner may already be gone";
  EXPECT_EQ(last.calls, 2) << "the handlers after it still run";
  for (auto& c : crowd) EXPECT_EQ(c.calls, 2);
}

TEST_P(EventProviderRaiseTest, HandlerRemovedAndAddedAgainDuringARaiseWaitsForTheNextRaise) {
  const int others = GetParam();
  std::vector<Counter> crowd(others);
  Counter juggler, victim;
  juggler.also = [&] {
    // Without this guard the second raise would again remove and re-add the victim before reaching
    // it, and its count would stay at 0 instead of 1.
    if (juggler.calls > 1) return;
    EventProvider<>::UnregisterEvent("e", victim.Handler());
    EventProvider<>::RegisterEvent("e", victim.Handler());
  };
  EventProvider<>::RegisterEvent("e", juggler.Handler());
  EventProvider<>::RegisterEvent("e", victim.Handler());
  for (auto& c : crowd) EventProvider<>::RegisterEvent("e", c.Handler());

  EventProvider<>::Invoke("e");
  EXPECT_EQ(victim.calls, 0) << "registered anew during the raise";
  // The 2 stands for juggler and victim: with 40 others the count is 42, and 43 would mean that
  // the removed entry still counts.
  EXPECT_EQ(EventProvider<>::HandlerCount("e"), static_cast<std::size_t>(others) + 2) << "held once";
  EventProvider<>::Invoke("e");
  EXPECT_EQ(victim.calls, 1);
}

TEST_P(EventProviderRaiseTest, RemovalInANestedRaiseHoldsForTheRestOfTheOuterRaise) {
  // The outer raise walks on after the nested one has ended: the slots it walks must still be
  // where they were, and the removed handler must stay silent.
  const int others = GetParam();
  std::vector<Counter> crowd(others);
  Counter nester, remover, victim, last;
  // Only the first call raises again; in the nested raise calls is already 2, which ends the
  // recursion. The order is nester, then the whole nested raise, where remover takes the victim
  // out, then the outer raise from remover onwards. That gives every handler but the victim two
  // calls.
  nester.also = [&] {
    if (nester.calls == 1) EventProvider<>::Invoke("e");
  };
  remover.also = [&] { EventProvider<>::UnregisterEvent("e", victim.Handler()); };
  EventProvider<>::RegisterEvent("e", nester.Handler());
  EventProvider<>::RegisterEvent("e", remover.Handler());
  for (auto& c : crowd) EventProvider<>::RegisterEvent("e", c.Handler());
  EventProvider<>::RegisterEvent("e", victim.Handler());
  EventProvider<>::RegisterEvent("e", last.Handler());

  EventProvider<>::Invoke("e");
  EXPECT_EQ(nester.calls, 2);
  EXPECT_EQ(remover.calls, 2) << "once in each raise";
  EXPECT_EQ(victim.calls, 0);
  EXPECT_EQ(last.calls, 2) << "once in each raise, neither skipped nor repeated";
  for (auto& c : crowd) EXPECT_EQ(c.calls, 2);
}

TEST_P(EventProviderRaiseTest, ThrowingHandlerEndsTheRaiseAndReachesTheCaller) {
  const int others = GetParam();
  std::vector<Counter> crowd(others);
  Counter thrower;
  thrower.also = [] { throw std::runtime_error("boom"); };
  // The thrower is registered first, so the whole crowd is still waiting when the exception leaves
  // the raise.
  EventProvider<>::RegisterEvent("e", thrower.Handler());
  for (auto& c : crowd) EventProvider<>::RegisterEvent("e", c.Handler());

  EXPECT_THROW(EventProvider<>::Invoke("e"), std::runtime_error);
  for (auto& c : crowd) EXPECT_EQ(c.calls, 0);
}

INSTANTIATE_TEST_SUITE_P(SetSizes, EventProviderRaiseTest, ::testing::Values(1, 40),
                         [](const auto& size) { return "OthersInTheSet" + std::to_string(size.param); });

TEST_F(EventProviderTest, NewNamesRegisteredDuringARaiseDoNotDisturbIt) {
  // Registering many new names rehashes the map the raise found its set in.
  std::vector<Counter> counters(200);
  Counter first, second;
  first.also = [&] {
    // These 200 registrations happen between the calls of first and second, so second is reached
    // only if the walk survives the growth of the map.
    for (std::size_t i = 0; i < counters.size(); ++i) {
      EventProvider<>::RegisterEvent("name" + std::to_string(i), counters[i].Handler());
    }
  };
  EventProvider<>::RegisterEvent("e", first.Handler());
  EventProvider<>::RegisterEvent("e", second.Handler());

  EventProvider<>::Invoke("e");
  EXPECT_EQ(second.calls, 1);
}

TEST_F(EventProviderTest, TypedRaisePassesTheValueToEveryHandler) {
  Recorder<std::string> a, b;
  EventProvider<std::string>::RegisterEvent("Say", a.Handler());
  // Both ways of registering must lead to the same channel, so the single raise below reaches a
  // and b.
  EventProvider<std::string>::RegisterEvent_NoDebug("Say", b.Handler());
  EventProvider<std::string>::Invoke("Say", "hello");
  EXPECT_EQ(a.seen, (std::vector<std::string>{"hello"}));
  EXPECT_EQ(b.seen, (std::vector<std::string>{"hello"}));
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
