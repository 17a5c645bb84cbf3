#pragma once
// ScriptableData<T>: a data asset of kind T. It holds no live state: its starting value
// (m_editorValue, authored) becomes the live value in DataProvider<T> under the asset's Key when the
// engine enables it, and every typed operation goes to DataProvider<T> under Key, read anew at each
// call.
//
//   IntScriptableData coins("CoinsAmount", 10);
//   coins.OnEnabled();            // the engine does this after loading: CoinsAmount = 10
//   coins.SetValue(coins.Value() + 1);
//
// Enabling also registers, once, the raw mirror: a handler that copies every later change of the
// typed value into the raw channel (DataProvider<AnyValue> under the same key), which is what
// OnRawValueChange handlers hear. The enabling write of the first enable is not mirrored;
// re-enabling resets the live value to m_editorValue, which the mirror then does carry.
//
// Lifetime: the mirror is released when the asset is destroyed. Threading: main thread only.

#include <functional>
#include <optional>
#include <utility>

#include "databank/assets/ScriptableDataBase.h"
#include "databank/core/AnyValue.h"
#include "databank/core/DataKindName.h"
#include "databank/core/DataProvider.h"
#include "databank/core/IData.h"
#include "engine/core/Subscription.h"

namespace ZelvoGames::Internal::DataBank {

template <class T>
class ScriptableData : public ScriptableDataBase, public IData<T> {
 public:
  using Handler = typename IData<T>::Handler;

  T Value() const override { return DataProvider<T>::GetValue(Key()); }
  void SetValue(const T& value) override { DataProvider<T>::SetValue(Key(), value); }
  void AddOnValueChange(Handler handler) override { DataProvider<T>::RegisterOnValueChange(Key(), handler); }
  void RemoveOnValueChange(Handler handler) override {
    DataProvider<T>::UnregisterOnValueChange(Key(), handler);
  }
  bool TryGetValue(T& value) const override { return DataProvider<T>::TryGetValue(Key(), value); }

  // Owned form of AddOnValueChange.
  [[nodiscard]] engine::Subscription Watch(std::function<void(const T&)> function) const {
    return DataProvider<T>::Watch(Key(), std::move(function));
  }

  AnyValue RawValue() const override { return AnyValue(Value()); }
  std::string KindName() const override { return DataKindName<T>::Get(); }

  // The authored starting value. Changing it does not change the live value until the next enable.
  // The setter takes exactly what the getter returns, so reflection can pair the two as one field.
  const T& EditorValue() const { return m_editorValue; }
  void SetEditorValue(const T& value) { m_editorValue = value; }

  // The enabling step: the starting value becomes the live value (notifying if it differs from the
  // stored one), then the raw mirror is registered under Key unless it already is.
  void OnEnabled() override {
    DataBank::Key key = Key();
    DataProvider<T>::SetValue(key, m_editorValue);
    if (m_rawMirror.active() && m_mirrorKey == key) return;
    // A renamed asset (or one whose UseNameAsKey changed) mirrors its new key only: a mirror left on
    // the old key would copy another entry's changes into this asset's raw channel.
    m_rawMirror = DataProvider<T>::Watch_NoDebug(
        key, [key](const T& value) { DataProvider<AnyValue>::SetValue(key, AnyValue(value)); });
    m_mirrorKey = std::move(key);
  }

 protected:
  explicit ScriptableData(std::string name, T editorValue = T())
      : ScriptableDataBase(std::move(name)), m_editorValue(std::move(editorValue)) {}

 private:
  T m_editorValue;
  std::optional<DataBank::Key> m_mirrorKey;
  engine::Subscription m_rawMirror;
};

}  // namespace ZelvoGames::Internal::DataBank
