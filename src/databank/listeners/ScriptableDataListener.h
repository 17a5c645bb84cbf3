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

#include "databank/listeners/BankListener.h"
#include "engine/core/Object.h"

namespace ZelvoGames::Internal::DataBank {

template <class T, class D>
class ScriptableDataListener : public BankListener<T> {
 public:
  // Authored: the data asset to follow.
  engine::Handle<D> m_data;

  // Relays value into the subclass's callback lists.
  virtual void OnRaiseEvents(const T& value) = 0;

  void OnEnabled() override {
    if (D* data = m_data.Get())
      this->template SubscribeRelay<&ScriptableDataListener::OnRaiseEvents>(data->Key(), this);
  }
};

}  // namespace ZelvoGames::Internal::DataBank
