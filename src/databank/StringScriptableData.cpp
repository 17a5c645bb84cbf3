#include "databank/StringScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

StringScriptableData::StringScriptableData(std::string name, std::string editorValue)
    : ScriptableData<std::string>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
StringScriptableData::~StringScriptableData() = default;

}  // namespace ZelvoGames::Internal::DataBank
