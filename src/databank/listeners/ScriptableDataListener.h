#pragma once
// ScriptableDataListener<T, D>: the base of the components that follow a data asset (D, a
// ScriptableData<T> such as IntScriptableData) and relay each change of its value, through the
// overridable OnRaiseEvents, into callback lists that the typed subclasses declare.
//
// When enabled, and only if m_data is set and still exists, it subscribes OnRaiseEvents to the
// asset's value-change channel (DataProvider<T> under the asset's Key); otherwise it stays silent.
// It never fires on being enabled. Disabling and destroying remove that registration, even when
// the asset has been renamed or destroyed in the meantime (a registration left behind would keep
// a disabled listener hearing the old key).
//
// Threading: main thread only; relays run inside the bank call that changed the value.

#include "databank/core/DataProvider.h"
#include "databank/listeners/ListenerRelay.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ZelvoGames::Internal::DataBank {

template <class T, class D>
class ScriptableDataListener : public engine::Component {
 public:
  // Authored: the data asset to follow.
  engine::Handle<D> m_data;

  // Relays value into the subclass's callback lists.
  virtual void OnRaiseEvents(const T& value) = 0;

  void OnEnabled() override {
    if (D* data = m_data.Get())
      m_relay->Subscribe(
          data->Key(), ListenerRelay<T>::Handler::template Bind<&ScriptableDataListener::OnRaiseEvents>(this),
          &DataProvider<T>::RegisterOnValueChange, &DataProvider<T>::UnregisterOnValueChange);
  }
  void OnDisabled() override { m_relay->Unsubscribe(); }
  void OnDestroyed() override { m_relay->Unsubscribe(); }

  // Whether the listener is subscribed now (for tools and tests).
  bool subscribed() const { return m_relay->subscribed(); }

 private:
  engine::NotCopied<ListenerRelay<T>> m_relay;
};

}  // namespace ZelvoGames::Internal::DataBank
