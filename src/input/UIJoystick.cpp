/*
 * Draws the joystick's base and knob from the shared value. OnCreate first writes the picture's
 * own position into the asset as the centre, then draws; while enabled, a watch on the asset calls
 * UpdateUI with new values. UpdateUI works from the value it is given and writes nothing back to
 * the asset.
 */
#include "input/UIJoystick.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Quaternion.h"
#include "engine/ui/layout/LayoutPass.h"
#include "input/JoystickMath.h"

namespace ZelvoGames::Internal::VirtualInput {

std::string UIJoystick::Context() const {
  return attached() ? fmt::format("joystick picture '{}'", node().name()) : std::string("joystick picture");
}

void UIJoystick::OnCreate() {
  _rectTransform = engine::RectTransform::Of(node());
  JoystickData* data = joystickData.Get();
  if (!data) {
    engine::Log::Warning(
        "{}: joystickData is not set; set it to the JoystickData asset the touch area writes", Context());
    return;
  }
  JoystickInput value;
  // The other fields keep their stored values; only the centre is replaced below.
  if (!data->TryGetValue(value)) value = JoystickInput();
  if (const engine::RectTransform* rect = _rectTransform.Get()) {
    engine::Vec3 at = rect->localPosition();
    value.positionInRect = {at.x, at.y};
  }
  data->SetValue(value);
  UpdateUI(value);
}

void UIJoystick::OnEnabled() {
  JoystickData* data = joystickData.Get();
  if (!data) return;
  *m_onChange = data->Watch([this](const JoystickInput& value) { UpdateUI(value); });
  // OnCreate has just drawn the first picture; a later enable draws what changed meanwhile.
  JoystickInput value;
  if (std::exchange(*m_created, true) && data->TryGetValue(value)) UpdateUI(value);
}

void UIJoystick::OnDisabled() {
  // The callback captures this component, so the watch is held only while it is enabled.
  m_onChange->Reset();
}

void UIJoystick::UpdateUI(const JoystickInput& obj) {
  float radius = obj.radius;
  if (!JoystickMath::IsUsableRadius(radius)) {
    if (!std::exchange(*m_toldRadius, true))
      engine::Log::Warning(
          "{}: the joystick's radius is {}; it must be a positive number of UI units (the \"radius\" of the "
          "JoystickData's m_editorValue). Base and knob are drawn at size 0",
          Context(), radius);
    // Zero keeps a NaN or negative radius out of the sizes and the knob's offset below.
    radius = 0;
  }
  // The value may come from another writer, so it is clamped here too, which keeps the knob's
  // travel within handlePosition * radius.
  engine::Vec2 stick = JoystickMath::ClampLength(obj.joystick);
  engine::RectTransform* base = background.Get();
  engine::RectTransform* knob = handle.Get();
  if (base) {
    // The size is a diameter: radius 50 gives a 100 by 100 base. The knob's width is radius *
    // handleSize, so a handleSize of 0.8 gives 40.
    base->SetSizeDelta({2 * radius, 2 * radius});
    float angle = std::isfinite(obj.orientationAngle) ? obj.orientationAngle : 0.0f;
    base->transform().SetLocalRotation(engine::Quat::AngleAxis(angle, {0, 0, 1}));
  }
  if (knob) knob->SetSizeDelta({radius * handleSize, radius * handleSize});
  engine::RectTransform* own = _rectTransform.Get();
  if (own && JoystickMath::IsFinite(obj.positionInRect)) own->SetAnchoredPosition(obj.positionInRect);
  // With radius 50, handlePosition 1 and a stick of (0.6, 0.8), the knob sits at (30, 40).
  if (knob) knob->SetLocalPosition({handlePosition * stick.x * radius, handlePosition * stick.y * radius, 0});
  if (own) engine::LayoutPass::RebuildNow(*own);
  // Comes last, so base and knob already have their new size and place when a press shows them.
  if (autoHide) {
    if (knob) knob->node().SetActive(obj.active);
    if (base) base->node().SetActive(obj.active);
  }
}

}  // namespace ZelvoGames::Internal::VirtualInput
