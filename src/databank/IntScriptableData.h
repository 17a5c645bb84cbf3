#pragma once
// IntScriptableData: a data asset holding a int (written "kind": "int" in data-asset files). Its
// starting value defaults to 0. See ScriptableData for how it reaches the bank.

#include <string>

#include "databank/ScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

class IntScriptableData : public ScriptableData<int> {
 public:
  explicit IntScriptableData(std::string name, int editorValue = int());
  ~IntScriptableData() override;
};

}  // namespace ZelvoGames::Internal::DataBank
