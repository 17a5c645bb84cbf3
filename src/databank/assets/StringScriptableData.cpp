#include "databank/assets/StringScriptableData.h"

#include <fmt/core.h>

#include "databank/text/CompositeFormat.h"

namespace ZelvoGames::Internal::DataBank {

StringScriptableData::StringScriptableData(std::string name, std::string editorValue)
    : ScriptableData<std::string>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
StringScriptableData::~StringScriptableData() = default;

void StringScriptableData::FromObject(const AnyValue& obj) {
  SetValue(obj.ToString());
}

void StringScriptableData::Concatenate(const std::string& obj) {
  SetValue(Value() + obj);
}

std::string StringScriptableData::Format(std::string_view format) const {
  return CompositeFormat::ApplyOrWarn(format, AnyValue(Value()),
                                      fmt::format("StringScriptableData \"{}\"", name()));
}

}  // namespace ZelvoGames::Internal::DataBank
