#pragma once
// QuaternionScriptableData: a data asset holding a quaternion (written "kind": "quaternion" in data-asset
// files). Its starting value defaults to the identity. See ScriptableData for how it reaches the bank.

#include <string>
#include <string_view>

#include "databank/assets/ScriptableData.h"
#include "engine/core/Quaternion.h"

namespace ZelvoGames::Internal::DataBank {

class QuaternionScriptableData : public ScriptableData<engine::Quat> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Data/QuaternionScriptableData"; }

  explicit QuaternionScriptableData(std::string name, engine::Quat editorValue = engine::Quat());
  ~QuaternionScriptableData() override;
};

}  // namespace ZelvoGames::Internal::DataBank
