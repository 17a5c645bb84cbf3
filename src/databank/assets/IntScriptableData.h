#pragma once
// IntScriptableData: a data asset holding a int (written "kind": "int" in data-asset files). Its
// starting value defaults to 0. See ScriptableData for how it reaches the bank.

#include <string>
#include <string_view>

#include "databank/assets/ScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

class IntScriptableData : public ScriptableData<int> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Data/IntScriptableData"; }

  explicit IntScriptableData(std::string name, int editorValue = int());
  ~IntScriptableData() override;

  // Value ← Value + i, and Value ← Value × m. Each reads Value (MissingKeyError before the asset is
  // enabled) and writes it back, so the usual change notification follows. A result outside the
  // 32-bit range is held at the nearest limit, with a warning naming the asset, instead of
  // wrapping round to the other sign.
  void Add(int i);
  void Multiply(int m);
};

}  // namespace ZelvoGames::Internal::DataBank
