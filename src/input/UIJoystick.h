#pragma once
// UIJoystick: the joystick's picture, a base and a knob drawn from a JoystickData asset's value. It
// never talks to the touch area: the area writes the asset, and this redraws on each change of the
// stored value (while enabled, and once more when enabled again, for changes made while it was
// not):
//
//   background   2·radius square, turned by orientationAngle about the screen normal
//   handle       radius·handleSize square, at joystick·radius·handlePosition from the centre
//   own rect     anchored at positionInRect
//   autoHide     base and knob shown only while the joystick is active
//
// When created it writes its own local position into the stored value's positionInRect, so the
// joystick's centre is where the picture was laid out (until a floating area moves it). Lay it out
// inside the touch area, anchored at the area's centre, so that its anchored position and
// positionInRect mean the same point; make handle and background its children, siblings of each
// other (a knob under the turned base would be turned with it).
//
// A radius that is not a positive number draws both at size 0 and is logged once per picture.
// Threading: main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/ui/RectTransform.h"
#include "input/JoystickData.h"
#include "input/JoystickInput.h"

namespace ZelvoGames::Internal::VirtualInput {

class UIJoystick : public engine::Component {
  SPINFORGE_COMPONENT_FULL(UIJoystick, "ZelvoGames.Internal.VirtualInput.UIJoystick")

 public:
  UIJoystick() = default;
  UIJoystick(const UIJoystick&) = default;

  // Authored.
  engine::Handle<JoystickData> joystickData;
  engine::Handle<engine::RectTransform> handle;      // the knob
  engine::Handle<engine::RectTransform> background;  // the base
  float handlePosition = 1.0f;                       // 0..1: knob travel at full deflection, × radius
  float handleSize = 1.5f;                           // 0.5..2: knob size, × radius
  bool autoHide = false;

  void OnCreate() override;
  // Draws value (the stored joystick value).
  virtual void UpdateUI(const JoystickInput& obj);
  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  engine::Handle<engine::RectTransform> _rectTransform;

 private:
  std::string Context() const;

  engine::NotCopied<engine::Subscription> m_onChange;
  engine::NotCopied<bool> m_created;
  engine::NotCopied<bool> m_toldRadius;
};

}  // namespace ZelvoGames::Internal::VirtualInput
