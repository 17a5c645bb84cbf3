#include "input/JoystickData.h"

#include <utility>

namespace ZelvoGames::Internal::VirtualInput {

JoystickData::JoystickData(std::string name, JoystickInput editorValue)
    : DataBank::ScriptableData<JoystickInput>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
JoystickData::~JoystickData() = default;

}  // namespace ZelvoGames::Internal::VirtualInput
