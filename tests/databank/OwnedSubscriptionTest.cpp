// Owned registrations (EventProvider::Listen, DataProvider::Watch): the handler must never be
// called, and its memory never touched, once its subscription is gone. Run these under the asan
// preset to catch use after free.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "databank/DataBankFixture.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "engine/core/Subscription.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using Testing::DataBankTest;

class OwnedSubscriptionTest : public DataBankTest {};

TEST_F(OwnedSubscriptionTest, ListenRunsUntilTheSubscriptionIsReset) {
  int calls = 0;
  engine::Subscription subscription = EventProvider<>::Listen("e", [&] { ++calls; });
  EventProvider<>::Invoke("e");
  subscription.Reset();
  EventProvider<>::Invoke("e");

  EXPECT_EQ(calls, 1);
  EXPECT_EQ(EventProvider<>::HandlerCount("e"), 0u);
  EXPECT_FALSE(subscription.active());
}

TEST_F(OwnedSubscriptionTest, TwoListensOfTheSameCodeAreTwoHandlers) {
  int calls = 0;
  auto handler = [&] { ++calls; };
  engine::Subscription a = EventProvider<>::Listen("e", handler);
  engine::Subscription b = EventProvider<>::Listen("e", handler);
  EventProvider<>::Invoke("e");
  EXPECT_EQ(calls, 2);
}

TEST_F(OwnedSubscriptionTest, OwnerDestroyedByAnEarlierHandlerIsNotCalledLaterInTheRaise) {
  struct Owner {
    std::vector<int>* log;
    engine::Subscription subscription;
  };
  std::vector<int> log;
  auto owner = std::make_unique<Owner>();
  owner->log = &log;

  engine::Subscription killer = EventProvider<int>::Listen("Hit", [&](const int&) { owner.reset(); });
  owner->subscription =
      EventProvider<int>::Listen("Hit", [o = owner.get()](const int& v) { o->log->push_back(v); });

  EventProvider<int>::Invoke("Hit", 1);
  EXPECT_TRUE(log.empty()) << "the owner died before its turn in the raise";
  EventProvider<int>::Invoke("Hit", 2);
  EXPECT_TRUE(log.empty());
}

TEST_F(OwnedSubscriptionTest, HandlerMayReleaseItsOwnSubscriptionWhileRunning) {
  std::optional<engine::Subscription> self;
  int calls = 0;
  self = DataProvider<int>::Watch("k", [&](const int&) {
    ++calls;
    self.reset();  // destroys the std::function that is running right now
  });
  DataProvider<int>::SetValue("k", 1);
  DataProvider<int>::SetValue("k", 2);
  EXPECT_EQ(calls, 1);
}

TEST_F(OwnedSubscriptionTest, ReleaseDuringAThrowingRaiseIsCleanedUpWhenTheRaiseUnwinds) {
  std::optional<engine::Subscription> victim;
  engine::Subscription thrower = EventProvider<>::Listen("e", [&] {
    victim.reset();
    throw std::runtime_error("boom");
  });
  // The token is held by the victim's function: it is back to one owner once that function is freed.
  auto token = std::make_shared<int>(0);
  victim = EventProvider<>::Listen("e", [token] { ADD_FAILURE() << "released handler was called"; });

  EXPECT_THROW(EventProvider<>::Invoke("e"), std::runtime_error);
  EXPECT_EQ(token.use_count(), 1)
      << "the exception must close the raise, or released handlers would never be freed";
  EXPECT_EQ(EventProvider<>::HandlerCount("e"), 1u);
}

TEST_F(OwnedSubscriptionTest, AFunctionOwningAnotherSubscriptionReleasesItWhenItIsFreed) {
  // Freeing the outer function releases the inner subscription into the same handler set, both when
  // the outer one is released between raises and when it releases itself during one.
  for (bool duringRaise : {false, true}) {
    SCOPED_TRACE(duringRaise ? "released during a raise" : "released between raises");
    int innerCalls = 0;
    auto inner = std::make_shared<engine::Subscription>(EventProvider<>::Listen("e", [&] { ++innerCalls; }));
    std::optional<engine::Subscription> outer;
    outer = EventProvider<>::Listen("e", [&outer, inner, duringRaise] {
      if (duringRaise) outer.reset();
    });
    inner.reset();  // the outer function is now the inner subscription's only owner
    if (duringRaise) {
      EventProvider<>::Invoke("e");
    } else {
      outer.reset();
    }
    EXPECT_EQ(EventProvider<>::HandlerCount("e"), 0u);
    EventProvider<>::Invoke("e");
    EXPECT_EQ(innerCalls, duringRaise ? 1 : 0);
    ResetDataBank();
  }
}

TEST_F(OwnedSubscriptionTest, EmptyFunctionRegistersNothing) {
  engine::Subscription subscription = EventProvider<>::Listen("e", nullptr);
  EXPECT_FALSE(subscription.active());
  EXPECT_EQ(EventProvider<>::HandlerCount("e"), 0u);
}

TEST_F(OwnedSubscriptionTest, SubscriptionOutlivingAResetReleasesQuietly) {
  engine::Subscription subscription = EventProvider<>::Listen("e", [] {});
  ResetDataBank();
  EXPECT_NO_THROW(subscription.Reset());
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
