#pragma once
// Events into engine::Input as a device would send them, for tests that play the game through its
// real input path. They take effect at the next frame's input phase.
//
//   testing_support::InjectTouch(engine::InputEvent::Type::PointerDown, {640, 360});   // finger 0
//   testing_support::InjectKey(engine::Key::W, true);
//   testing_support::CentreOnScreen(buyButton);   // where to tap an element of an overlay canvas

#include <array>

#include "engine/core/Node.h"
#include "engine/core/Vector.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

// A touch of finger (its source id) at screen pixels, lower-left origin.
inline void InjectTouch(engine::InputEvent::Type type, engine::Vec2 at, int finger = 0) {
  engine::InputEvent e;
  e.type = type;
  e.kind = engine::PointerKind::Touch;
  e.pointerId = finger;
  e.position = at;
  engine::Input::Instance().Inject(e);
}

inline void InjectKey(engine::Key key, bool down) {
  engine::InputEvent e;
  e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
  e.key = key;
  engine::Input::Instance().Inject(e);
}

// The middle of a UI element on a screen-space canvas, in screen pixels (its corners are pixels
// there once the layout is up to date, i.e. after a frame).
inline engine::Vec2 CentreOnScreen(const engine::Node& element) {
  const std::array<engine::Vec3, 4> c = element.GetComponent<engine::RectTransform>()->worldCorners();
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

}  // namespace testing_support
