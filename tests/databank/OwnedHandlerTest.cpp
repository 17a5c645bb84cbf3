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
#include "databank/core/RaiseScope.h"
#include "engine/core/Subscription.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using Testing::DataBankTest;

class OwnedHandlerTest : public DataBankTest {};

TEST_F(OwnedHandlerTest, ListenRunsUntilTheSubscriptionIsReset) {
  int calls = 0;
  engine::Subscription subscription = EventProvider<>::Listen("e", [&] { ++calls; });
  EventProvider<>::Invoke("e");
  subscription.Reset();
  EventProvider<>::Invoke("e");

  EXPECT_EQ(calls, 1);
  EXPECT_EQ(EventProvider<>::HandlerCount("e"), 0u);
  EXPECT_FALSE(subscription.active());
}

// Registrations holding the same function are not merged: one raise calls both, so calls goes from
// 0 to 2.
TEST_F(OwnedHandlerTest, TwoListensOfTheSameCodeAreTwoHandlers) {
  int calls = 0;
  auto handler = [&] { ++calls; };
  engine::Subscription a = EventProvider<>::Listen("e", handler);
  engine::Subscription b = EventProvider<>::Listen("e", handler);
  EventProvider<>::Invoke("e");
  EXPECT_EQ(calls, 2);
}

TEST_F(OwnedHandlerTest, OwnerDestroyedByAnEarlierHandlerIsNotCalledLaterInTheRaise) {
  struct Owner {
    std::vector<int>* log;
    engine::Subscription subscription;
  };
  std::vector<int> log;
  auto owner = std::make_unique<Owner>();
  owner->log = &log;

  // Registered first, so its turn in the raise comes before the owner's handler. Destroying the
  // owner also destroys the subscription it holds, which must cancel that handler in the raise
  // already under way.
  engine::Subscription killer = EventProvider<int>::Listen("Hit", [&](const int&) { owner.reset(); });
  // The capture is a plain pointer to the owner, so a call after owner.reset() would read freed
  // memory. The log lives outside the owner and can still be checked.
  owner->subscription =
      EventProvider<int>::Listen("Hit", [o = owner.get()](const int& v) { o->log->push_back(v); });

  EventProvider<int>::Invoke("Hit", 1);
  EXPECT_TRUE(log.empty()) << "the owner died before its turn in the raise";
  EventProvider<int>::Invoke("Hit", 2);
  EXPECT_TRUE(log.empty());
}

TEST_F(OwnedHandlerTest, HandlerMayReleaseItsOwnSubscriptionWhileRunning) {
  std::optional<engine::Subscription> self;
  int calls = 0;
  self = DataProvider<int>::Watch("k", [&](const int&) {
    // Counted before the reset, since the captured references are stored in the function being
    // released.
    ++calls;
    self.reset();  // destroys the std::function that is running right now
  });
  DataProvider<int>::SetValue("k", 1);
  DataProvider<int>::SetValue("k", 2);
  EXPECT_EQ(calls, 1);
}

TEST_F(OwnedHandlerTest, ReleaseDuringAThrowingRaiseIsCleanedUpWhenTheRaiseUnwinds) {
  std::optional<engine::Subscription> victim;
  // The victim is declared before this handler, which captures it, but registered after it, so its
  // turn has not come when it is released.
  engine::Subscription thrower = EventProvider<>::Listen("e", [&] {
    victim.reset();
    throw std::runtime_error("boom");
  });
  victim = EventProvider<>::Listen("e", [] { ADD_FAILURE() << "released handler was called"; });

  EXPECT_THROW(EventProvider<>::Invoke("e"), std::runtime_error);
  EXPECT_FALSE(RaiseScope::Raising())
      << "the exception must close the raise, or released handlers would never be freed";
  // Only the thrower is left: throwing does not unregister a handler, and the victim's entry is
  // gone.
  EXPECT_EQ(EventProvider<>::HandlerCount("e"), 1u);
}

TEST_F(OwnedHandlerTest, EmptyFunctionRegistersNothing) {
  // The null pointer becomes an empty function, which a raise could not call, so no entry is made
  // and the returned subscription is inactive.
  engine::Subscription subscription = EventProvider<>::Listen("e", nullptr);
  EXPECT_FALSE(subscription.active());
  EXPECT_EQ(EventProvider<>::HandlerCount("e"), 0u);
}

TEST_F(OwnedHandlerTest, SubscriptionOutlivingAResetReleasesQuietly) {
  engine::Subscription subscription = EventProvider<>::Listen("e", [] {});
  ResetDataBank();
  // The bank was reset while the subscription was still held, so releasing it has to tolerate an
  // entry that is no longer there.
  EXPECT_NO_THROW(subscription.Reset());
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
