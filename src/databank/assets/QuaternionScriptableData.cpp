#include "databank/assets/QuaternionScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

QuaternionScriptableData::QuaternionScriptableData(std::string name, engine::Quat editorValue)
    : ScriptableData<engine::Quat>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
QuaternionScriptableData::~QuaternionScriptableData() = default;

}  // namespace ZelvoGames::Internal::DataBank
