#pragma once
// RawScriptableDataListener: follows any data asset without knowing its kind. When enabled, and
// only if m_data is set and still exists, it subscribes OnRaiseEvents to the asset's untyped change
// channel (OnRawValueChange: DataProvider<AnyValue> under the asset's Key), and relays each value
// into m_event. The channel carries the changes made after the asset was enabled, and the values
// that typed event assets of the same name send. Disabling and destroying remove the registration,
// even when the asset has gone in the meantime.
//
// Threading: main thread only.

#include <string_view>

#include "databank/assets/ScriptableDataBase.h"
#include "databank/core/AnyValue.h"
#include "databank/listeners/BankListener.h"
#include "engine/core/CallbackList.h"

namespace ZelvoGames::Internal::DataBank {

class RawScriptableDataListener : public BankListener<AnyValue> {
  SPINFORGE_COMPONENT_FULL(RawScriptableDataListener,
                           "ZelvoGames.Internal.DataBank.RawScriptableDataListener")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/RawScriptableDataListener"; }

  ~RawScriptableDataListener() override;

  // Authored: the data asset to follow, of any kind.
  engine::Handle<ScriptableDataBase> m_data;
  // Authored: called with each new value.
  engine::CallbackList<AnyValue> m_event;

  void OnRaiseEvents(const AnyValue& value);

  void OnEnabled() override;
  void RemapReferences(const engine::ObjectRemap& remap) override;

 private:
};

}  // namespace ZelvoGames::Internal::DataBank
