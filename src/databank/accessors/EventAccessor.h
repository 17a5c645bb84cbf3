#pragma once
// EventAccessor<> and EventAccessor<T>: event key handles. EventAccessor<> forwards to
// EventProvider<> under eventKey, EventAccessor<T> to EventProvider<T>; they keep no state, so any
// number of handles (and named event assets of the same name, see ScriptableEvent) share one set
// of handlers. (The argument-less handle is EventAccessor<>, as with EventProvider<>.)
//
//   EventAccessor<> killed("OnEnemyKilled");
//   killed.Invoke();
//   IntEventAccessor score("Score");
//   score.Invoke(5);   // typed subscribers of "Score" only: raw listeners of an asset do not hear it
//
// Threading: main thread only.

#include <functional>
#include <string>
#include <utility>

#include "databank/accessors/EventAccessorBase.h"
#include "databank/core/EventProvider.h"
#include "databank/core/IEvent.h"
#include "engine/core/Subscription.h"

namespace ZelvoGames::Internal::DataBank {

template <class... Args>
class EventAccessor;

template <>
class EventAccessor<> : public EventAccessorBase, public IEvent<> {
 public:
  using Handler = IEvent<>::Handler;

  EventAccessor() = default;
  explicit EventAccessor(std::string key) : EventAccessorBase(std::move(key)) {}

  void AddOnInvoked(Handler handler) override { EventProvider<>::RegisterEvent(eventKey, handler); }
  void RemoveOnInvoked(Handler handler) override { EventProvider<>::UnregisterEvent(eventKey, handler); }
  void Invoke() override { EventProvider<>::Invoke(eventKey); }

  // Owned form of AddOnInvoked.
  [[nodiscard]] engine::Subscription Listen(std::function<void()> function) const {
    return EventProvider<>::Listen(eventKey, std::move(function));
  }
};

template <class T>
class EventAccessor<T> : public EventAccessorBase, public IEvent<T> {
 public:
  using Handler = typename IEvent<T>::Handler;

  EventAccessor() = default;
  explicit EventAccessor(std::string key) : EventAccessorBase(std::move(key)) {}

  void AddOnInvoked(Handler handler) override { EventProvider<T>::RegisterEvent(eventKey, handler); }
  void RemoveOnInvoked(Handler handler) override { EventProvider<T>::UnregisterEvent(eventKey, handler); }
  // Raises the typed event (which is also the value-change channel of the int, float, ... key of
  // the same name: its change handlers run, the stored value stays).
  void Invoke(const T& value) override { EventProvider<T>::Invoke(eventKey, value); }
  // A typed event has no argument-less form: does nothing.
  void Invoke() override {}

  // Owned form of AddOnInvoked.
  [[nodiscard]] engine::Subscription Listen(std::function<void(const T&)> function) const {
    return EventProvider<T>::Listen(eventKey, std::move(function));
  }
};

}  // namespace ZelvoGames::Internal::DataBank
