/*
 * Turns one steering pointer's events into writes to the joystick asset. A press claims the
 * pointer; that press and its drags are converted to local space, then the stored value goes
 * through the variant's OnStart or OnMove and back into the asset. Those hooks set
 * _targetJoyStickValue, which stays in this component, and Update moves the stored output towards
 * it through OnUpdate. Press and drag set delta before the hook and previousPosition after it, so
 * the hook sees the latest move.
 */
#include "input/JoystickGestureDetection.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/ScreenGeometry.h"
#include "input/JoystickMath.h"

namespace ZelvoGames::Internal::VirtualInput {

std::string JoystickGestureDetection::Context() const {
  return attached() ? fmt::format("joystick touch area '{}'", node().name())
                    : std::string("joystick touch area");
}

void JoystickGestureDetection::OnCreate() {
  _rectTransform = engine::RectTransform::Of(node());
  if (!_rectTransform) {
    engine::Log::Warning("{}: the node has no RectTransform; add one (the area is a UI rectangle)",
                         Context());
    return;
  }
  // Centred local coordinates: the joystick's centre and the pointer are measured from the middle.
  _rectTransform->SetPivot({0.5f, 0.5f});
}

JoystickInput JoystickGestureDetection::DefaultJoystickData() const {
  JoystickInput value;
  if (const JoystickData* data = joystickData.Get(); data && data->TryGetValue(value)) return value;
  return JoystickInput();
}

// The limit of 1.0001 on the squared length leaves room for float rounding, so a unit vector built
// from a sine and cosine does not set off the warning.
void JoystickGestureDetection::Store(JoystickInput value) {
  JoystickData* data = joystickData.Get();
  if (!data) {
    if (!std::exchange(*m_toldData, true))
      engine::Log::Warning("{}: joystickData is not set; set it to a JoystickData asset. Touches do nothing",
                           Context());
    return;
  }
  // Whatever another writer left there, what this area stores is a deflection a player can use.
  if (!JoystickMath::IsFinite(value.joystick) || !JoystickMath::IsFinite(value.positionInRect) ||
      value.joystick.SqrLength() > 1.0001f) {
    if (!std::exchange(*m_toldValue, true))
      engine::Log::Warning(
          "{}: the stored joystick of '{}' was {} at {}, not a deflection of length at most 1 at a finite "
          "centre; it is put back in range",
          Context(), data->name(), value.joystick.ToString(), value.positionInRect.ToString());
    // A joystick of (3, 4) becomes (0.6, 0.8); one with a NaN or infinite part becomes (0, 0).
    value.joystick = JoystickMath::ClampLength(value.joystick);
    if (!JoystickMath::IsFinite(value.positionInRect)) value.positionInRect = {};
  }
  data->SetValue(value);
}

bool JoystickGestureDetection::CheckRadius(const JoystickInput& input) const {
  if (JoystickMath::IsUsableRadius(input.radius)) return true;
  if (!std::exchange(*m_toldRadius, true)) {
    const JoystickData* data = joystickData.Get();
    engine::Log::Warning(
        "{}: the joystick data '{}' has radius {}; it must be a positive number of UI units (the "
        "\"radius\" of its m_editorValue). The joystick stays at rest",
        Context(), data ? data->name() : std::string("?"), input.radius);
  }
  return false;
}

bool JoystickGestureDetection::ToLocal(engine::Vec2 screen, const engine::PointerEventData& eventData,
                                       engine::Vec2& local) const {
  const engine::RectTransform* rect = _rectTransform.Get();
  if (!rect) return false;
  engine::Vec2 converted;
  if (!engine::ScreenGeometry::ScreenToLocal(*rect, screen, eventData.pressCamera, converted) ||
      !JoystickMath::IsFinite(converted)) {
    if (!std::exchange(*m_toldScale, true))
      engine::Log::Warning(
          "{}: a pointer at {} has no place in the rectangle (it is scaled to nothing); the "
          "touch is ignored",
          Context(), screen.ToString());
    return false;
  }
  // Written only on success, so a caller's point is untouched when the conversion fails.
  local = converted;
  return true;
}

bool JoystickGestureDetection::Smooth(JoystickInput& input) const {
  engine::Vec2 towards = _targetJoyStickValue - input.joystick;
  if (towards.SqrLength() < kSettledSqrDistance) return false;
  // Each call covers a fixed share of the remaining gap: with damping 0.75 and a target of (1, 0),
  // an output at rest goes to 0.25, then 0.4375. A damping that is not finite gives 1, a jump
  // straight to the target.
  float t = std::isfinite(damping) ? std::clamp(1 - damping, 0.0f, 1.0f) : 1.0f;
  input.joystick = input.joystick + towards * t;
  return true;
}

void JoystickGestureDetection::ApplyFloating(JoystickInput& input, engine::Vec2 pressLocal) const {
  // The test is strict: with radius 50 and centre (0, 0), a press at (30, 0) keeps the centre and
  // one at (50, 0) moves it. With radius 0 no point is inside, so each press moves it.
  if (floating && !input.IsTouchInRadius(pressLocal)) input.positionInRect = pressLocal;
}

JoystickInput JoystickGestureDetection::EndGesture(JoystickInput input) {
  input.active = false;
  // Only the target is zeroed; the output follows in later updates. Without autoReset the target
  // stays, and the joystick holds its deflection after release.
  if (autoReset) _targetJoyStickValue = {};
  return input;
}

bool JoystickGestureDetection::IsSteering(const engine::PointerEventData& eventData) const {
  return m_steeringPointer->has_value() && **m_steeringPointer == eventData.pointerId;
}

void JoystickGestureDetection::Update() {
  // Runs with or without a finger down, which lets the output finish its way to the target after
  // release.
  Store(OnUpdate(DefaultJoystickData()));
}

void JoystickGestureDetection::OnPointerDown(engine::PointerEventData& eventData) {
  if (m_steeringPointer->has_value() && !IsSteering(eventData)) return;
  engine::Vec2 local;
  // Converting before claiming the pointer leaves the area free for another finger when the press
  // has no local position.
  if (!ToLocal(eventData.position, eventData, local)) return;
  *m_steeringPointer = eventData.pointerId;
  delta = local - previousPosition;
  JoystickInput current = DefaultJoystickData();
  // Called for its log message only. With an unusable radius the press still goes ahead, and the
  // variants compute a zero target.
  CheckRadius(current);
  Store(OnStart(eventData, current));
  previousPosition = local;
}

void JoystickGestureDetection::OnDragPending(engine::PointerEventData& eventData) {
  // The thumb steers from its first pixel, not after the event system's drag threshold.
  if (IsSteering(eventData)) eventData.waitForDragThreshold = false;
}

void JoystickGestureDetection::OnDrag(engine::PointerEventData& eventData) {
  if (!IsSteering(eventData)) return;
  engine::Vec2 local;
  if (!ToLocal(eventData.position, eventData, local)) return;
  // From (10, 0) to (16, 0) gives (6, 0). A failed conversion above leaves previousPosition alone,
  // so the next good drag covers the whole gap.
  delta = local - previousPosition;
  Store(OnMove(eventData, DefaultJoystickData()));
  previousPosition = local;
}

void JoystickGestureDetection::OnPointerUp(engine::PointerEventData& eventData) {
  if (!IsSteering(eventData)) return;
  m_steeringPointer->reset();
  Store(OnEnd(eventData, DefaultJoystickData()));
}

void JoystickGestureDetection::OnDisabled() {
  if (!m_steeringPointer->has_value()) return;
  engine::PointerEventData released;
  released.pointerId = **m_steeringPointer;
  m_steeringPointer->reset();
  JoystickInput value = OnEnd(released, DefaultJoystickData());
  // OnEnd has just zeroed the target, so this copies rest into the output.
  if (autoReset) value.joystick = _targetJoyStickValue;
  Store(value);
}

}  // namespace ZelvoGames::Internal::VirtualInput
