#include "databank/IntScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

IntScriptableData::IntScriptableData(std::string name, int editorValue)
    : ScriptableData<int>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
IntScriptableData::~IntScriptableData() = default;

}  // namespace ZelvoGames::Internal::DataBank
