#pragma once
// EventListenerBase<T, S, D>: a component that follows one typed named event and relays every
// value it is raised with into a callback list wired in the scene. T is the payload kind, S its
// callback list (engine::CallbackList<T>), D its key handle (an EventAccessor<T>, e.g.
// IntEventAccessor). The typed members (IntEventListenerBase, ...) are concrete components despite
// the name.
//
// While enabled it is subscribed to EventProvider<T> under eventName's key, which is also the
// value-change channel of the T key of that name: changing that value relays too. It never fires
// on being enabled. Disabling and destroying unsubscribe; re-enabling subscribes again, still once.
//
// Threading: main thread only; relays run inside the raise.

#include "databank/listeners/BankListener.h"
#include "databank/listeners/ListenerMessages.h"

namespace ZelvoGames::Internal::DataBank {

template <class T, class S, class D>
class EventListenerBase : public BankListener<T> {
 public:
  // Authored: the key handle of the event to follow.
  D eventName;
  // Authored: called with each raised value.
  S OnInvoked;

  // Raises the event through eventName: every subscriber of the name hears it, this listener
  // included. Public so that callback lists of other objects can raise it.
  void Invoke(const T& value) { eventName.Invoke(value); }
  // The handle's argument-less Invoke, which does nothing for a typed event.
  void Invoke() { eventName.Invoke(); }

  void OnEnabled() override {
    if (eventName.eventKey.empty()) WarnEmptyListenerKey(*this, "eventName");
    this->template SubscribeRelay<&EventListenerBase::Relay>(eventName.Key(), this);
  }

  void RemapReferences(const engine::ObjectRemap& remap) override { OnInvoked.RemapReferences(remap); }

 private:
  void Relay(const T& value) { OnInvoked.Invoke(value); }
};

}  // namespace ZelvoGames::Internal::DataBank
