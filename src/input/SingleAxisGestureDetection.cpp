/*
 * Reduces a press or drag to a signed amount along one axis and keeps it as the target that
 * OnUpdate smooths towards. Without useDelta the target is recomputed from the pointer's place
 * relative to the centre; with it, each drag adds its delta to the previous target.
 */
#include "input/SingleAxisGestureDetection.h"

#include <algorithm>

#include "input/JoystickMath.h"

namespace ZelvoGames::Internal::VirtualInput {

engine::Vec2 SingleAxisGestureDetection::ComputeAxis(engine::Vec2 currentPosition, engine::Vec2 origin,
                                                     float radius, float orientation) {
  // With radius 50 and orientation 0, an offset of (25, 40) gives (0.5, 0): the part across the
  // axis is dropped.
  return JoystickMath::AxisDeflection(currentPosition - origin, radius, JoystickMath::Direction(orientation));
}

JoystickInput SingleAxisGestureDetection::OnUpdate(JoystickInput input) {
  Smooth(input);
  return input;
}

JoystickInput SingleAxisGestureDetection::OnStart(engine::PointerEventData& eventData,
                                                  JoystickInput current) {
  engine::Vec2 local;
  if (!ToLocal(eventData.pressPosition, eventData, local)) return current;
  ApplyFloating(current, local);
  // With useDelta the press is its own origin, so the offset and the target start at zero.
  engine::Vec2 origin = useDelta ? local : current.positionInRect;
  _targetJoyStickValue = ComputeAxis(local, origin, current.radius, current.orientationAngle);
  current.active = true;
  return current;
}

JoystickInput SingleAxisGestureDetection::OnEnd(engine::PointerEventData&, JoystickInput current) {
  return EndGesture(current);
}

JoystickInput SingleAxisGestureDetection::OnMove(engine::PointerEventData& eventData, JoystickInput current) {
  if (!current.active) return current;
  if (useDelta) {
    // The division by the radius below is done here, outside AxisDeflection and its own radius
    // check.
    if (!JoystickMath::IsUsableRadius(current.radius)) {
      _targetJoyStickValue = {};
      return current;
    }
    engine::Vec2 axis = JoystickMath::Direction(current.orientationAngle);
    float along =
        JoystickMath::Dot(_targetJoyStickValue, axis) + JoystickMath::Dot(delta, axis) / current.radius;
    // Clamping at each step makes a reversal act at once: from 1, a move of -10 at radius 50 gives
    // 0.8, however far the finger had overshot.
    _targetJoyStickValue = JoystickMath::ClampLength(axis * std::clamp(along, -1.0f, 1.0f));
    return current;
  }
  engine::Vec2 local;
  if (!ToLocal(eventData.position, eventData, local)) return current;
  _targetJoyStickValue = ComputeAxis(local, current.positionInRect, current.radius, current.orientationAngle);
  return current;
}

}  // namespace ZelvoGames::Internal::VirtualInput
