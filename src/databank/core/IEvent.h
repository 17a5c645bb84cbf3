#pragma once
// IEvent<> and IEvent<T>: a named event without or with a payload (key handles and named event
// assets). Handlers go to EventProvider<> or EventProvider<T> under the implementer's event name,
// so every handle and asset of one name and kind shares one set of handlers.
//
// Threading: main thread only.

#include "engine/core/Delegate.h"

namespace ZelvoGames::Internal::DataBank {

template <class... Args>
class IEvent {
  static_assert(sizeof...(Args) <= 1, "an event carries no payload or exactly one: IEvent<> or IEvent<T>");

 public:
  using Handler = engine::Delegate<const Args&...>;

  virtual ~IEvent() = default;

  // The OnInvoked event. A handler is held once however often it is added; it must be removed
  // before its target dies.
  virtual void AddOnInvoked(Handler handler) = 0;
  virtual void RemoveOnInvoked(Handler handler) = 0;
  // Calls every handler of the name, synchronously; a handler that throws ends the raise.
  virtual void Invoke(const Args&... args) = 0;
};

}  // namespace ZelvoGames::Internal::DataBank
