#pragma once
// BoolScriptableDataListener: follows a BoolScriptableData (see ScriptableDataListener) and relays
// each new value v as OnChanged(v), then OnTrue() when v is true or else OnFalse().

#include <string_view>

#include "databank/assets/BoolScriptableData.h"
#include "databank/listeners/ScriptableDataListener.h"
#include "engine/core/CallbackList.h"

namespace ZelvoGames::Internal::DataBank {

class BoolScriptableDataListener : public ScriptableDataListener<bool, BoolScriptableData> {
  SPINFORGE_COMPONENT_FULL(BoolScriptableDataListener,
                           "ZelvoGames.Internal.DataBank.BoolScriptableDataListener")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/BoolScriptableDataListener"; }

  ~BoolScriptableDataListener() override;

  // Authored callback lists.
  engine::CallbackList<bool> OnChanged;
  engine::CallbackList<> OnTrue;
  engine::CallbackList<> OnFalse;

  void OnRaiseEvents(const bool& value) override;
  void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace ZelvoGames::Internal::DataBank
