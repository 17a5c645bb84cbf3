#pragma once
// DesktopJoystick: lets a desktop player steer with WASD, the arrow keys, a gamepad's left stick or
// its d-pad through the same path as a finger on the on-screen joystick. It presses a virtual
// pointer at the centre of the joystick's touch area, drags it to centre + direction × radius and
// releases it when the keys and the stick let go, so the game's joystick code runs unchanged.
//
// Direction: keys give unit steps (W/Up +y, S/Down -y, A/Left -x, D/Right +x; opposite keys cancel,
// diagonals are normalised to length 1); the stick adds its dead-zoned value; the sum is clamped to
// length 1. Keys and stick in the rest position release the pointer.
//
// A real pointer wins: while a mouse button or finger that went down inside the area is held, the
// virtual pointer is released (in the same frame as the real press, after it in the event order
// but before it in pointers(), so a consumer walking pointers() sees the release first) and does
// not press again until that real pointer is up.
//
// Timing: the virtual press happens in the frame the keys go down; the drag towards the direction
// starts the next frame (a detector sees a press, then a move, as from a finger).
//
//   engine::DesktopJoystick joystick;                        // installs itself into Input
//   joystick.SetArea({0, 0}, {640, 360});                      // pixels, lower-left origin
//
// Lifetime: the hook lives as long as the object; destroying it releases a pointer it holds (at
// the next frame). Threading: main thread only.

#include "engine/core/Subscription.h"
#include "engine/core/Vector.h"
#include "engine/platform/Input.h"

namespace engine {

class DesktopJoystick {
 public:
  explicit DesktopJoystick(Input& input = Input::Instance(), int pointerId = kFirstVirtualPointerId);
  ~DesktopJoystick();
  DesktopJoystick(const DesktopJoystick&) = delete;
  DesktopJoystick& operator=(const DesktopJoystick&) = delete;

  // The joystick's touch area in screen pixels (lower-left corner and size). Until an area with a
  // positive size is set the joystick does nothing. A non-finite or negative area is refused with
  // a log line and the previous one stays.
  void SetArea(Vec2 lowerLeft, Vec2 size);
  Vec2 areaCentre() const { return m_lowerLeft + m_size * 0.5f; }
  // Pixels from the centre at full deflection; 1..100000, default 100. Values outside are clamped,
  // non-finite ones are refused with a log line.
  void SetRadius(float pixels);
  float radius() const { return m_radius; }
  // Off: the pointer is released and nothing drives it (e.g. while a text field has focus).
  void SetEnabled(bool enabled);
  bool enabled() const { return m_enabled; }

  // This frame's direction (length ≤ 1), and whether the virtual pointer is down.
  Vec2 direction() const { return m_direction; }
  bool pointerDown() const { return m_down; }
  int pointerId() const { return m_pointerId; }

 private:
  void OnFrame();
  Vec2 ReadDirection(bool& engaged) const;
  bool RealPointerInArea() const;
  bool Contains(Vec2 p) const;
  void Send(InputEvent::Type type, Vec2 position);

  Input& m_input;
  int m_pointerId;
  Vec2 m_lowerLeft;
  Vec2 m_size;
  float m_radius = 100;
  bool m_enabled = true;
  bool m_down = false;
  Vec2 m_direction;
  Vec2 m_position;  // where the pointer was sent last
  Subscription m_hook;
};

}  // namespace engine
