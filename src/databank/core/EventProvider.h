#pragma once
// EventProvider<>: named events without a payload. EventProvider<T>: named events whose handlers take
// a T; one independent set of names per T. The value-change handlers of DataProvider<T> are the
// handlers of EventProvider<T> under the same key, so raising a key here with a value reaches the
// key's change handlers (without storing anything).
//
//   auto handler = engine::Delegate<>::Bind<&WaveManager::OnEnemyKilled>(this);
//   EventProvider<>::RegisterEvent("OnEnemyKilled", handler);   // ... and UnregisterEvent on destroy
//   m_win = EventProvider<>::Listen("OnPlayerWin", [this] { OnWin(); });   // owned form
//   EventProvider<>::Invoke("OnEnemyKilled");
//
// Handler sets: each handler (identity: same operation on the same object) is held at most once, in
// registration order; a raise calls the handlers in that order, as long as none was removed. A
// name's set is created at its first registration and stays, possibly empty, for the process.
//
// Raising walks a copy of the set: a handler added during a raise is first called by the next raise,
// and one removed during a raise with Unregister still runs in it (an owned handler released during
// a raise does not: its owner may be gone). A handler that throws ends the raise: later handlers do
// not run and the exception reaches the caller of Invoke.
//
// Lifetime: maps live for the whole process (emptied only by ResetDataBank, for tests). Raw
// delegates must be unregistered before their target dies; Listen's Subscription does this itself.
// Threading: main thread only; nothing is synchronised.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <vector>

#include "databank/core/Key.h"
#include "databank/core/OwnedHandler.h"
#include "databank/core/RaiseScope.h"
#include "databank/core/ResetDataBank.h"
#include "engine/core/Delegate.h"
#include "engine/core/Subscription.h"

namespace ZelvoGames::Internal::DataBank {

template <class... Args>
class EventProvider {
  static_assert(sizeof...(Args) <= 1,
                "events carry no payload or exactly one: EventProvider<> or EventProvider<T>");

 public:
  using Handler = engine::Delegate<const Args&...>;
  using Function = std::function<void(const Args&...)>;

  EventProvider() = delete;

  // Adds handler to name's set unless it is already there. An empty delegate is ignored.
  static void RegisterEvent(KeyView name, Handler handler) {
    if (!handler) return;
    auto& events = Events();
    auto it = events.find(name);
    if (it == events.end()) it = events.emplace(Key(name), HandlerSet()).first;
    HandlerSet& set = it->second;
    if (std::find(set.begin(), set.end(), handler) == set.end()) set.push_back(handler);
  }

  // Same effect as RegisterEvent; kept apart for the bank's own mirrors, so that tools that list
  // registrations can leave those out.
  static void RegisterEvent_NoDebug(KeyView name, Handler handler) requires(sizeof...(Args) == 1) {
    RegisterEvent(name, handler);
  }

  // Removes handler from name's set; does nothing when either is not registered.
  static void UnregisterEvent(KeyView name, Handler handler) {
    auto& events = Events();
    auto it = events.find(name);
    if (it == events.end()) return;
    HandlerSet& set = it->second;
    auto found = std::find(set.begin(), set.end(), handler);
    if (found != set.end()) set.erase(found);  // erase, not swap-and-pop: keeps registration order
  }

  // Calls every handler registered under name, with args. Does nothing for an unknown name.
  static void Invoke(KeyView name, const Args&... args) {
    auto& events = Events();
    auto it = events.find(name);
    if (it == events.end()) return;
    const HandlerSet& set = it->second;
    const std::size_t count = set.size();
    if (count == 0) return;

    RaiseScope scope;
    // Handlers may change the set (and even rehash the map) while we walk, so walk a copy. Small
    // sets, the usual case, are copied onto the stack to keep a raise free of allocation.
    if (count <= kInlineHandlers) {
      alignas(Handler) std::byte storage[sizeof(Handler) * kInlineHandlers];
      std::memcpy(storage, set.data(), sizeof(Handler) * count);
      const Handler* copy = std::launder(reinterpret_cast<const Handler*>(storage));
      for (std::size_t i = 0; i < count; ++i) copy[i](args...);
    } else {
      const HandlerSet copy(set);
      for (const Handler& handler : copy) handler(args...);
    }
  }

  // Owned registration: function runs on every raise of name until the returned subscription is
  // reset or destroyed. Keep the subscription as a member of whatever function refers to.
  [[nodiscard]] static engine::Subscription Listen(KeyView name, Function function) {
    return OwnedHandler<Args...>::Attach(name, std::move(function), &RegisterEvent, &UnregisterEvent);
  }

  // Number of handlers under name (0 for an unknown name); for tests and diagnostics.
  static std::size_t HandlerCount(KeyView name) {
    auto& events = Events();
    auto it = events.find(name);
    return it == events.end() ? 0 : it->second.size();
  }

 private:
  using HandlerSet = std::vector<Handler>;
  using EventMap = KeyMap<HandlerSet>;

  static constexpr std::size_t kInlineHandlers = 16;
  static_assert(std::is_trivially_copyable_v<Handler> && std::is_trivially_destructible_v<Handler>,
                "raises copy handler sets bytewise");

  // Created at first use and never destroyed, so handlers released during static destruction
  // still find their map.
  static EventMap& Events() {
    static EventMap& events = *[] {
      RegisterDataBankReset([] { Events().clear(); });
      return new EventMap();
    }();
    return events;
  }
};

}  // namespace ZelvoGames::Internal::DataBank
