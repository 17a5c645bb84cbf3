#pragma once
// StringScriptableData: a data asset holding a string (written "kind": "string" in data-asset files). Its
// starting value defaults to "". See ScriptableData for how it reaches the bank.

#include <string>

#include "databank/ScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

class StringScriptableData : public ScriptableData<std::string> {
 public:
  explicit StringScriptableData(std::string name, std::string editorValue = std::string());
  ~StringScriptableData() override;
};

}  // namespace ZelvoGames::Internal::DataBank
