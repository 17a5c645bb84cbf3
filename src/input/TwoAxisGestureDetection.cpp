/*
 * Sets a free two-axis target from presses and drags, and limits the output to a half-plane as it
 * trails that target. The limit acts on the smoothed output in OnUpdate, not on the target, so the
 * target may lie outside the half-plane.
 */
#include "input/TwoAxisGestureDetection.h"

#include <cmath>

#include "input/JoystickMath.h"

namespace ZelvoGames::Internal::VirtualInput {

JoystickInput TwoAxisGestureDetection::OnUpdate(JoystickInput input) {
  if (!Smooth(input)) return input;
  if (input.orientationAngle >= 0) {
    engine::Vec2 d = JoystickMath::Direction(input.orientationAngle);
    engine::Vec2 n{d.y, -d.x};  // d turned by −90°
    // At angle 0, d is (1, 0) and n is (0, -1), so an output of (0.6, 0.8) has a negative dot with
    // n and becomes (0.6, 0).
    if (JoystickMath::Dot(n, input.joystick) < 0) input.joystick = d * JoystickMath::Dot(input.joystick, d);
  }
  return input;
}

JoystickInput TwoAxisGestureDetection::OnStart(engine::PointerEventData& eventData, JoystickInput current) {
  engine::Vec2 local;
  if (!ToLocal(eventData.pressPosition, eventData, local)) return current;
  ApplyFloating(current, local);
  _targetJoyStickValue =
      useDelta ? engine::Vec2{} : JoystickMath::Deflection(local - current.positionInRect, current.radius);
  current.active = true;
  return current;
}

JoystickInput TwoAxisGestureDetection::OnEnd(engine::PointerEventData&, JoystickInput current) {
  return EndGesture(current);
}

JoystickInput TwoAxisGestureDetection::OnMove(engine::PointerEventData& eventData, JoystickInput current) {
  if (!current.active) return current;
  engine::Vec2 local;
  if (!ToLocal(eventData.position, eventData, local)) return current;
  const float radius = current.radius;
  if (!JoystickMath::IsUsableRadius(radius)) {
    _targetJoyStickValue = {};
    return current;
  }
  // With radius 50 and the centre at (0, 0), a pointer at (80, 0) moves the centre to (30, 0),
  // leaving the pointer 50 away. This comes before the target is computed, because Deflection
  // measures from the moved centre.
  if (dynamic) {
    engine::Vec2 offset = local - current.positionInRect;
    float distance = std::hypot(offset.x, offset.y);
    if (distance > radius)
      current.positionInRect = current.positionInRect + offset * ((distance - radius) / distance);
  }
  _targetJoyStickValue = useDelta ? JoystickMath::ClampLength(_targetJoyStickValue + delta / radius)
                                  : JoystickMath::Deflection(local - current.positionInRect, radius);
  return current;
}

}  // namespace ZelvoGames::Internal::VirtualInput
