#include "databank/Vector3ScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

Vector3ScriptableData::Vector3ScriptableData(std::string name, engine::Vec3 editorValue)
    : ScriptableData<engine::Vec3>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
Vector3ScriptableData::~Vector3ScriptableData() = default;

}  // namespace ZelvoGames::Internal::DataBank
