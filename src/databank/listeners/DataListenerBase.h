#pragma once
// DataListenerBase<T, S, D>: a component that follows one keyed value and relays every change into
// a callback list wired in the scene. T is the value kind, S its callback list
// (engine::CallbackList<T>), D its key handle (a DataAccessor<T>, e.g. IntDataAccessor).
//
// While enabled it is subscribed to the value-change channel of dataName's key (which is also the
// typed event of that name: invoking that event relays too, without changing the value). It never
// fires on being enabled: only later changes are relayed. Disabling and destroying unsubscribe;
// re-enabling subscribes again, still once. Editing dataName's key while enabled takes effect at
// the next enable.
//
//   auto& hud = node.AddComponent<IntDataListener>();
//   hud.dataName.dataKey = "CoinsAmount";
//   hud.OnValueChange.Add(label, [&label](int coins) { label.SetText(std::to_string(coins)); });
//
// Threading: main thread only; relays run inside the bank call that changed the value.

#include "databank/listeners/BankListener.h"
#include "databank/listeners/ListenerMessages.h"

namespace ZelvoGames::Internal::DataBank {

template <class T, class S, class D>
class DataListenerBase : public BankListener<T> {
 public:
  // Authored: the key handle of the value to follow.
  D dataName;
  // Authored: called with the new value at every change.
  S OnValueChange;

  // The handle's value; throws MissingKeyError while the key holds none (TryGetValue probes).
  T Value() const { return dataName.Value(); }
  // Writes through the handle: every subscriber of the key hears it, this listener included.
  void SetValue(const T& value) { dataName.SetValue(value); }
  bool TryGetValue(T& value) const { return dataName.TryGetValue(value); }

  void OnEnabled() override {
    if (dataName.dataKey.empty()) WarnEmptyListenerKey(*this, "dataName");
    this->template SubscribeRelay<&DataListenerBase::Relay>(dataName.Key(), this);
  }

  void RemapReferences(const engine::ObjectRemap& remap) override { OnValueChange.RemapReferences(remap); }

 private:
  void Relay(const T& value) { OnValueChange.Invoke(value); }
};

}  // namespace ZelvoGames::Internal::DataBank
