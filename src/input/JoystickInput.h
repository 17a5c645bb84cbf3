#pragma once
// JoystickInput: the on-screen joystick's value, shared by the touch area that writes it and the
// player and the joystick's picture that read it. A plain value, copied everywhere.
//
//   joystick          output, each component -1..1, length ≤ 1 (the detectors keep it there)
//   positionInRect    the joystick's centre in the touch area's local UI units, origin at the
//                     area's centre
//   radius            UI units from the centre that give full deflection (length 1); > 0 to use
//   orientationAngle  degrees about the screen normal (positive turns +x towards +y); a negative
//                     angle switches off the two-axis half-plane limit
//   active            true from a press until its release
//
// Threading: main thread only (as the data bank that holds it).

#include <string>

#include "databank/core/DataKindName.h"
#include "databank/core/SameValue.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::VirtualInput {

struct JoystickInput {
  engine::Vec2 joystick;
  engine::Vec2 positionInRect;
  float radius = 0;
  float orientationAngle = 0;
  bool active = false;

  // Strictly inside the joystick's circle (local UI units, as positionInRect).
  bool IsTouchInRadius(engine::Vec2 screenPosition) const {
    return (screenPosition - positionInRect).Length() < radius;
  }

  bool operator==(const JoystickInput&) const = default;
};

}  // namespace ZelvoGames::Internal::VirtualInput

namespace ZelvoGames::Internal::DataBank {

// A NaN in a float part equals a NaN (see SameValue), so a handler writing back what it was told
// never hears it again.
template <>
struct SameValue<VirtualInput::JoystickInput> {
  static bool Test(const VirtualInput::JoystickInput& a, const VirtualInput::JoystickInput& b) {
    return SameValue<engine::Vec2>::Test(a.joystick, b.joystick) &&
           SameValue<engine::Vec2>::Test(a.positionInRect, b.positionInRect) &&
           detail::SameFloat(a.radius, b.radius) &&
           detail::SameFloat(a.orientationAngle, b.orientationAngle) && a.active == b.active;
  }
};

template <>
struct DataKindName<VirtualInput::JoystickInput> {
  static std::string Get() { return "joystick"; }
};

}  // namespace ZelvoGames::Internal::DataBank
