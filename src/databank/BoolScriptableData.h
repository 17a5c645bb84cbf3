#pragma once
// BoolScriptableData: a data asset holding a bool (written "kind": "bool" in data-asset files). Its
// starting value defaults to false. See ScriptableData for how it reaches the bank.

#include <string>

#include "databank/ScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

class BoolScriptableData : public ScriptableData<bool> {
 public:
  explicit BoolScriptableData(std::string name, bool editorValue = bool());
  ~BoolScriptableData() override;
};

}  // namespace ZelvoGames::Internal::DataBank
