#pragma once
// SingleAxisGestureDetection: a touch area whose output lies on one axis, the +x axis turned by
// the value's orientationAngle. A press sets the target from where it lands (zero with useDelta);
// a drag moves it along the axis; the output is the target's projection, at most 1 long.
//
//   target = ComputeAxis(pointer, centre, radius, orientationAngle)      (without useDelta)
//   target = projection of (target + delta / radius) onto the axis        (with useDelta)
//
// See JoystickGestureDetection for the frame order, the smoothing and the limits on bad data.
// Threading: main thread only.

#include "engine/core/Vector.h"
#include "input/JoystickGestureDetection.h"

namespace ZelvoGames::Internal::VirtualInput {

class SingleAxisGestureDetection : public JoystickGestureDetection {
  SPINFORGE_COMPONENT_FULL(SingleAxisGestureDetection,
                           "ZelvoGames.Internal.VirtualInput.SingleAxisGestureDetection")

 public:
  SingleAxisGestureDetection() = default;
  SingleAxisGestureDetection(const SingleAxisGestureDetection&) = default;

  // (currentPosition − origin) / radius projected onto the +x axis turned by orientation degrees,
  // clamped to length 1. (0, 0) for a radius that is not positive or values that are not finite.
  static engine::Vec2 ComputeAxis(engine::Vec2 currentPosition, engine::Vec2 origin, float radius,
                                  float orientation);

 protected:
  JoystickInput OnUpdate(JoystickInput input) override;
  JoystickInput OnStart(engine::PointerEventData& eventData, JoystickInput current) override;
  JoystickInput OnEnd(engine::PointerEventData& eventData, JoystickInput current) override;
  JoystickInput OnMove(engine::PointerEventData& eventData, JoystickInput current) override;
};

}  // namespace ZelvoGames::Internal::VirtualInput
