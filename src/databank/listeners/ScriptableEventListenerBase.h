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

#include "databank/core/EventProvider.h"
#include "databank/listeners/ListenerRelay.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ZelvoGames::Internal::DataBank {

template <class T, class D>
class ScriptableEventListenerBase : public engine::Component {
 public:
  // Authored: the event asset to follow.
  engine::Handle<D> m_event;

  // Relays value into the subclass's callback lists.
  virtual void OnRaiseEvents(const T& value) = 0;

  void OnEnabled() override {
    if (D* event = m_event.Get())
      m_relay->Subscribe(
          event->name(),
          ListenerRelay<T>::Handler::template Bind<&ScriptableEventListenerBase::OnRaiseEvents>(this));
  }
  void OnDisabled() override { m_relay->Unsubscribe(); }
  void OnDestroyed() override { m_relay->Unsubscribe(); }

  // Whether the listener is subscribed now (for tools and tests).
  bool subscribed() const { return m_relay->subscribed(); }

 private:
  engine::NotCopied<ListenerRelay<T>> m_relay;
};

}  // namespace ZelvoGames::Internal::DataBank
