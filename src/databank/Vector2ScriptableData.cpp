#include "databank/Vector2ScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

Vector2ScriptableData::Vector2ScriptableData(std::string name, engine::Vec2 editorValue)
    : ScriptableData<engine::Vec2>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
Vector2ScriptableData::~Vector2ScriptableData() = default;

}  // namespace ZelvoGames::Internal::DataBank
