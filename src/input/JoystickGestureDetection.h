#pragma once
// JoystickGestureDetection: a touch area on a UI rectangle that turns one pointer's press, drag and
// release into the joystick value of a JoystickData asset. The variants (SingleAxisGestureDetection,
// TwoAxisGestureDetection) say what a gesture means; this base feeds them and stores what they
// return:
//
//   each frame     stored = OnUpdate(stored)          (the output trails the target; see Smooth)
//   pointer down   stored = OnStart(event, stored)
//   drag           stored = OnMove(event, stored)     (from the first pixel: no drag threshold)
//   pointer up     stored = OnEnd(event, stored)
//
// Pointer positions are converted to the rectangle's local space (UI units, origin at its centre:
// the pivot is set to the centre when the component is created) through the event's press
// camera. previousPosition and delta follow the pointer in that space.
//
// One pointer steers at a time: the one that pressed first. Other fingers on the area are ignored
// until it lifts. Disabling the component while it is held ends the gesture as a release would,
// and, with autoReset, puts the output at rest at once (no frame smoothing runs while disabled),
// so a hidden or reloaded area never leaves the player steering.
//
// Frame order: ExecutionOrder -90, after the EventSystem (-100) has delivered this frame's pointer
// events and before gameplay (0), so what the player reads in a frame includes that frame's
// pointer and that frame's smoothing.
//
// Bad data never reaches the stored value: the output is always finite and of length ≤ 1. A radius
// that is not a positive number leaves the output at rest; it, a missing joystickData and a
// rectangle scaled to nothing are each logged once per touch area.
//
// Needs a raycast target on its node (an Image, transparent if need be) to receive pointers.
// Threading: main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/PointerEventData.h"
#include "input/GestureDetectionBase.h"
#include "input/JoystickData.h"
#include "input/JoystickInput.h"

namespace ZelvoGames::Internal::VirtualInput {

class JoystickGestureDetection : public GestureDetectionBase,
                                 public engine::IPointerDownHandler,
                                 public engine::IPointerUpHandler,
                                 public engine::IDragPendingHandler,
                                 public engine::IDragHandler {
 public:
  static constexpr std::string_view FullTypeName() {
    return "ZelvoGames.Internal.VirtualInput.JoystickGestureDetection";
  }
  static constexpr int kExecutionOrder = -90;
  // Output and target closer than this (squared) count as equal: the output stops moving.
  static constexpr float kSettledSqrDistance = 1e-10f;

  // Authored: where the value is read and written.
  engine::Handle<JoystickData> joystickData;
  // The pointer's last position and its move since then, rectangle-local UI units.
  engine::Vec2 previousPosition;
  engine::Vec2 delta;
  // Authored. See the registered help texts (InputTypes.cpp).
  bool autoReset = false;
  bool floating = false;
  bool useDelta = false;
  float damping = 0;  // 0..1: 0 follows the target at once, 1 never moves

  int ExecutionOrder() const override { return kExecutionOrder; }
  void OnCreate() override;
  void Update() override;
  void OnDisabled() override;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDragPending(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  // The stored value, or an all-zero one (inactive, radius 0) while there is none.
  JoystickInput DefaultJoystickData() const;

 protected:
  JoystickGestureDetection() = default;
  JoystickGestureDetection(const JoystickGestureDetection&) = default;

  // Each returns the value to store, given the one stored now.
  virtual JoystickInput OnUpdate(JoystickInput input) = 0;
  virtual JoystickInput OnStart(engine::PointerEventData& eventData, JoystickInput current) = 0;
  virtual JoystickInput OnEnd(engine::PointerEventData& eventData, JoystickInput current) = 0;
  virtual JoystickInput OnMove(engine::PointerEventData& eventData, JoystickInput current) = 0;

  // A screen point in the rectangle's local space, through the event's press camera. False (and
  // logged once) when the rectangle is scaled to nothing.
  bool ToLocal(engine::Vec2 screen, const engine::PointerEventData& eventData, engine::Vec2& local) const;
  // The shared smoothing step: moves input.joystick towards _targetJoyStickValue by
  // clamp(1 - damping, 0, 1) of the way. False, with nothing changed, when they are already equal.
  bool Smooth(JoystickInput& input) const;
  // The floating rule of every variant's start: with floating, a press at or beyond the radius
  // from the current centre makes the press point (local) the new centre.
  void ApplyFloating(JoystickInput& input, engine::Vec2 pressLocal) const;
  // Every variant's release: inactive, and with autoReset the target back at rest.
  JoystickInput EndGesture(JoystickInput input);
  // True when the radius can be divided by; otherwise logs, once for this area, that the joystick
  // stays at rest.
  bool CheckRadius(const JoystickInput& input) const;

  engine::Handle<engine::RectTransform> _rectTransform;
  engine::Vec2 _targetJoyStickValue;

 private:
  void Store(JoystickInput value);
  std::string Context() const;
  // Whether eventData's pointer is the one steering now.
  bool IsSteering(const engine::PointerEventData& eventData) const;

  engine::NotCopied<std::optional<int>> m_steeringPointer;
  // What has been logged for this area (see the header comment).
  mutable engine::NotCopied<bool> m_toldRadius;
  mutable engine::NotCopied<bool> m_toldScale;
  engine::NotCopied<bool> m_toldData;
  engine::NotCopied<bool> m_toldValue;
};

}  // namespace ZelvoGames::Internal::VirtualInput
