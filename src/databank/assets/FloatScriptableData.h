#pragma once
// FloatScriptableData: a data asset holding a float (written "kind": "float" in data-asset files). Its
// starting value defaults to 0. See ScriptableData for how it reaches the bank.

#include <string>
#include <string_view>

#include "databank/assets/ScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

class FloatScriptableData : public ScriptableData<float> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Data/FloatScriptableData"; }

  explicit FloatScriptableData(std::string name, float editorValue = float());
  ~FloatScriptableData() override;

  // Value ← Value + i, Value ← Value × m. Each reads Value (MissingKeyError before the asset is
  // enabled) and writes it back, so the usual change notification follows.
  void Add(float i);
  void Multiply(float m);
  void Multiply(int m);
};

}  // namespace ZelvoGames::Internal::DataBank
