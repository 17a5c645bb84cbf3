#pragma once
// FloatScriptableData: a data asset holding a float (written "kind": "float" in data-asset files). Its
// starting value defaults to 0. See ScriptableData for how it reaches the bank.

#include <string>

#include "databank/ScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

class FloatScriptableData : public ScriptableData<float> {
 public:
  explicit FloatScriptableData(std::string name, float editorValue = float());
  ~FloatScriptableData() override;
};

}  // namespace ZelvoGames::Internal::DataBank
