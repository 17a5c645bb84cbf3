#include "databank/FloatScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

FloatScriptableData::FloatScriptableData(std::string name, float editorValue)
    : ScriptableData<float>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
FloatScriptableData::~FloatScriptableData() = default;

}  // namespace ZelvoGames::Internal::DataBank
