#pragma once
// ScriptableEventListenerBase<T, D>: the base of the components that follow a typed named event
// asset (D, a ScriptableEvent<T> such as IntScriptableEvent) and relay each value it is raised
// with, through the overridable OnRaiseEvents, into callback lists that the typed subclasses
// declare.
//
// When enabled, and only if m_event is set and still exists, it subscribes OnRaiseEvents to the
// asset's OnInvoked (EventProvider<T> under the asset's name); otherwise it stays silent. It never
// fires on being enabled. Disabling and destroying remove that registration, even when the asset
// has been renamed or destroyed in the meantime.
//
// Threading: main thread only; relays run inside the raise.

#include "databank/listeners/BankListener.h"
#include "engine/core/Object.h"

namespace ZelvoGames::Internal::DataBank {

template <class T, class D>
class ScriptableEventListenerBase : public BankListener<T> {
 public:
  // Authored: the event asset to follow.
  engine::Handle<D> m_event;

  // Relays value into the subclass's callback lists.
  virtual void OnRaiseEvents(const T& value) = 0;

  void OnEnabled() override {
    if (D* event = m_event.Get())
      this->template SubscribeRelay<&ScriptableEventListenerBase::OnRaiseEvents>(event->name(), this);
  }
};

}  // namespace ZelvoGames::Internal::DataBank
