#pragma once
// BoolDataListener: follows a bool key (see DataListenerBase) and can flip it.

#include <string_view>

#include "databank/accessors/TypedDataAccessors.h"
#include "databank/listeners/DataListenerBase.h"
#include "engine/core/CallbackList.h"

namespace ZelvoGames::Internal::DataBank {

class BoolDataListener : public DataListenerBase<bool, engine::CallbackList<bool>, BoolDataAccessor> {
  SPINFORGE_COMPONENT_FULL(BoolDataListener, "ZelvoGames.Internal.DataBank.BoolDataListener")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/BoolDataListener"; }

  ~BoolDataListener() override;

  // Stores the opposite of the key's value; a key without a value counts as false, so the first
  // toggle stores true.
  void Toggle();
};

}  // namespace ZelvoGames::Internal::DataBank
