#include "databank/assets/BoolScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

BoolScriptableData::BoolScriptableData(std::string name, bool editorValue)
    : ScriptableData<bool>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
BoolScriptableData::~BoolScriptableData() = default;

void BoolScriptableData::Toggle() {
  SetValue(!Value());
}

}  // namespace ZelvoGames::Internal::DataBank
