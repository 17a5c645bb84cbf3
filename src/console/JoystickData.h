#pragma once
// JoystickData: the console's stick value. A debuggable member of this type gets the joystick pad
// widget in the live debug panel. Unrelated to the virtual-input package's asset of the same name.

#include "engine/core/Vector.h"

namespace ZelvoGames::ZelvoConsole {

struct JoystickData {
  // Stick deflection, each component in -1..1; length at most 1 when set by the pad widget.
  // (0, 0) is rest.
  engine::Vec2 value;

  bool operator==(const JoystickData&) const = default;
};

}  // namespace ZelvoGames::ZelvoConsole
