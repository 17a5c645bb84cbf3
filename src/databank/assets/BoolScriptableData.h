#pragma once
// BoolScriptableData: a data asset holding a bool (written "kind": "bool" in data-asset files). Its
// starting value defaults to false. See ScriptableData for how it reaches the bank.

#include <string>
#include <string_view>

#include "databank/assets/ScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

class BoolScriptableData : public ScriptableData<bool> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Data/BoolScriptableData"; }

  explicit BoolScriptableData(std::string name, bool editorValue = bool());
  ~BoolScriptableData() override;

  // Value ← not Value, through the bank (MissingKeyError before the asset is enabled).
  void Toggle();
};

}  // namespace ZelvoGames::Internal::DataBank
