#pragma once
// TwoAxisGestureDetection: a touch area with a free two-axis output. A press sets the target from
// where it lands (zero with useDelta); a drag moves it; the output trails it, at most 1 long.
//
//   target = (pointer − centre) / radius, clamped       (without useDelta)
//   target = target + delta / radius, clamped            (with useDelta)
//
// dynamic: a drag beyond the rim pulls the centre along, so the pointer stays on the rim.
// Half-plane limit: with orientationAngle ≥ 0, an output that points to the right-hand side of the
// axis d (the +x axis turned by the angle; the side of d turned by −90°) is flattened onto d: at
// angle 0 the output never points up. A negative angle turns the limit off.
//
// See JoystickGestureDetection for the frame order, the smoothing and the limits on bad data.
// Threading: main thread only.

#include "input/JoystickGestureDetection.h"

namespace ZelvoGames::Internal::VirtualInput {

class TwoAxisGestureDetection : public JoystickGestureDetection {
  SPINFORGE_COMPONENT_FULL(TwoAxisGestureDetection,
                           "ZelvoGames.Internal.VirtualInput.TwoAxisGestureDetection")

 public:
  TwoAxisGestureDetection() = default;
  TwoAxisGestureDetection(const TwoAxisGestureDetection&) = default;

  // Authored.
  bool dynamic = false;

 protected:
  JoystickInput OnUpdate(JoystickInput input) override;
  JoystickInput OnStart(engine::PointerEventData& eventData, JoystickInput current) override;
  JoystickInput OnEnd(engine::PointerEventData& eventData, JoystickInput current) override;
  JoystickInput OnMove(engine::PointerEventData& eventData, JoystickInput current) override;
};

}  // namespace ZelvoGames::Internal::VirtualInput
