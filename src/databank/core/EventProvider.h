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
// registration order, because listeners unsubscribe by building an equal handler and removing it; a
// raise calls the handlers in that order. A name's set is created at its first registration and
// stays, possibly empty, for the process.
//
// Changes during a raise follow the engine's dispatch rule (see HandlerSet): a handler removed
// during a raise is not called afterwards, not even later in that raise; one added during a raise is
// first called by the next; a raise copies nothing. A handler that throws ends the raise: later
// handlers do not run and the exception reaches the caller of Invoke.
//
// Lifetime: maps live for the whole process (emptied only by ResetDataBank, for tests). Raw
// delegates must be unregistered before their target dies; Listen's Subscription does this itself.
// Threading: main thread only; nothing is synchronised.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "databank/core/HandlerSet.h"
#include "databank/core/Key.h"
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
    if (handler) SetOf(name).Add(handler);
  }

  // Same effect as RegisterEvent; kept apart for the bank's own mirrors, so that tools that list
  // registrations can leave those out.
  static void RegisterEvent_NoDebug(KeyView name, Handler handler) requires(sizeof...(Args) == 1) {
    RegisterEvent(name, handler);
  }

  // Removes handler from name's set; does nothing when either is not registered.
  static void UnregisterEvent(KeyView name, Handler handler) {
    if (Set* set = Find(name)) set->Remove(handler);
  }

  // Calls every handler registered under name, with args. Does nothing for an unknown name.
  static void Invoke(KeyView name, const Args&... args) {
    if (Set* set = Find(name)) set->Raise(args...);
  }

  // Owned registration: function runs on every raise of name until the returned subscription is
  // reset or destroyed. Keep the subscription as a member of whatever function refers to. An empty
  // function registers nothing and returns an inactive subscription.
  [[nodiscard]] static engine::Subscription Listen(KeyView name, Function function) {
    if (!function) return {};
    const std::uint64_t id = SetOf(name).AddOwned(std::move(function));
    // After ResetDataBank the name may be gone (or registered anew): releasing then finds nothing
    // with this id, which is never handed out again.
    return engine::Subscription([key = Key(name), id] {
      if (Set* set = Find(key)) set->RemoveOwned(id);
    });
  }

  // Number of handlers under name (0 for an unknown name); for tests and diagnostics.
  static std::size_t HandlerCount(KeyView name) {
    const Set* set = Find(name);
    return set ? set->size() : 0;
  }

 private:
  using Set = HandlerSet<Args...>;
  using EventMap = KeyMap<Set>;

  static Set* Find(KeyView name) {
    auto& events = Events();
    auto it = events.find(name);
    return it == events.end() ? nullptr : &it->second;
  }
  // The map's nodes keep their place when it grows, so a set being raised stays where it is while
  // handlers register new names.
  static Set& SetOf(KeyView name) {
    auto& events = Events();
    auto it = events.find(name);
    if (it == events.end()) it = events.emplace(Key(name), Set()).first;
    return it->second;
  }

  // Created at first use and never destroyed, so handlers released during static destruction
  // still find their map.
  static EventMap& Events() {
    static EventMap& events = *[] {
      RegisterDataBankReset([] {
        // Owned functions may hold subscriptions that release into this map as they die: let them
        // find it whole (and empty) rather than halfway through being cleared.
        EventMap old;
        old.swap(Events());
      });
      return new EventMap();
    }();
    return events;
  }
};

}  // namespace ZelvoGames::Internal::DataBank
