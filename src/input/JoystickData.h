#pragma once
// JoystickData: the data asset that holds the joystick's value (a JoystickInput) under its name in
// the data bank. Its authored starting value gives the joystick's radius, orientation and centre;
// the touch area writes the live value and the player and the joystick's picture read it.
//
//   joystickData->Value().joystick          // the deflection, length ≤ 1
//
// Lifetime: an asset, owned by the resource cache. Threading: main thread only.

#include <string>
#include <string_view>

#include "databank/assets/ScriptableData.h"
#include "input/JoystickInput.h"

namespace ZelvoGames::Internal::VirtualInput {

class JoystickData : public DataBank::ScriptableData<JoystickInput> {
 public:
  static constexpr std::string_view MenuName() { return "VirtualInput/JoystickData"; }

  explicit JoystickData(std::string name, JoystickInput editorValue = JoystickInput());
  ~JoystickData() override;
};

}  // namespace ZelvoGames::Internal::VirtualInput
