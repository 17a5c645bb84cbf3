#pragma once
// StringScriptableData: a data asset holding a string (written "kind": "string" in data-asset files). Its
// starting value defaults to "". See ScriptableData for how it reaches the bank.

#include <string>
#include <string_view>

#include "databank/assets/ScriptableData.h"
#include "databank/core/AnyValue.h"

namespace ZelvoGames::Internal::DataBank {

class StringScriptableData : public ScriptableData<std::string> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Data/StringScriptableData"; }

  explicit StringScriptableData(std::string name, std::string editorValue = std::string());
  ~StringScriptableData() override;

  // Value ← the text form of obj (AnyValue::ToString; "" for an empty value).
  void FromObject(const AnyValue& obj);
  // Value ← Value followed by obj (MissingKeyError before the asset is enabled).
  void Concatenate(const std::string& obj);
  // format with its {0} items replaced by Value (see CompositeFormat); Value is unchanged. A bad
  // format returns the format text unchanged and logs a warning naming the asset and the format.
  std::string Format(std::string_view format) const;
};

}  // namespace ZelvoGames::Internal::DataBank
