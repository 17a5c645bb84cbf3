/*
 * Plays a virtual finger from the keyboard and gamepads: a press at the centre of an area, then
 * drags around it. Each frame the hook runs OnFrame, which reads the combined direction, decides
 * whether to drive, and injects pointer events through Send. m_down and m_position remember what
 * was last sent, so that a press is later released where it stood. A real pointer pressed in the
 * area takes precedence.
 */
#include "engine/platform/DesktopJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

DesktopJoystick::DesktopJoystick(Input& input, int pointerId) : m_input(input), m_pointerId(pointerId) {
  if (m_pointerId < kFirstVirtualPointerId) {
    Log::Warning("desktop joystick: pointer id {} is below kFirstVirtualPointerId; using {}.", pointerId,
                 kFirstVirtualPointerId);
    m_pointerId = kFirstVirtualPointerId;
  }
  m_hook = m_input.AddFrameHook([this] { OnFrame(); });
}

DesktopJoystick::~DesktopJoystick() {
  // The hook goes first so that no frame reaches a half-destroyed object. The release then goes
  // through m_input, which must outlive this joystick.
  m_hook.Reset();
  if (m_down) Send(InputEvent::Type::PointerUp, m_position);
}

void DesktopJoystick::SetArea(Vec2 lowerLeft, Vec2 size) {
  bool finite = std::isfinite(lowerLeft.x) && std::isfinite(lowerLeft.y) && std::isfinite(size.x) &&
                std::isfinite(size.y);
  // A size of 0 is accepted and keeps the joystick idle, since OnFrame needs both sides above 0.
  if (!finite || size.x < 0 || size.y < 0) {
    Log::Warning(
        "desktop joystick: area at {} of size {} is not a rectangle; the previous area stays. Pass the "
        "lower-left corner and a positive size in pixels.",
        lowerLeft.ToString(), size.ToString());
    return;
  }
  m_lowerLeft = lowerLeft;
  m_size = size;
}

void DesktopJoystick::SetRadius(float pixels) {
  if (!std::isfinite(pixels)) {
    Log::Warning("desktop joystick: radius must be a number of pixels; it stays {}.", m_radius);
    return;
  }
  m_radius = std::clamp(pixels, 1.0f, 100000.0f);
}

void DesktopJoystick::SetEnabled(bool enabled) {
  // A held pointer is not released here but in the next OnFrame.
  m_enabled = enabled;
}

bool DesktopJoystick::Contains(Vec2 p) const {
  // The upper and right edges are excluded, so areas side by side never share a point.
  return p.x >= m_lowerLeft.x && p.x < m_lowerLeft.x + m_size.x && p.y >= m_lowerLeft.y &&
         p.y < m_lowerLeft.y + m_size.y;
}

Vec2 DesktopJoystick::ReadDirection(bool& engaged) const {
  // A key pressed and released within one frame still counts for that frame.
  auto key = [&](Key k) { return m_input.GetKey(k) || m_input.GetKeyDown(k); };
  Vec2 keys;
  if (key(Key::W) || key(Key::Up)) keys.y += 1;
  if (key(Key::S) || key(Key::Down)) keys.y -= 1;
  if (key(Key::A) || key(Key::Left)) keys.x -= 1;
  if (key(Key::D) || key(Key::Right)) keys.x += 1;
  // Kept apart from the direction: A and D together cancel out to zero, yet still hold the pointer
  // down at the centre.
  engaged = key(Key::W) || key(Key::Up) || key(Key::S) || key(Key::Down) || key(Key::A) || key(Key::Left) ||
            key(Key::D) || key(Key::Right);
  Vec2 sum = keys.Normalized();
  for (int pad : m_input.gamepads()) {
    Vec2 stick{m_input.GetAxis(pad, GamepadAxis::LeftX), m_input.GetAxis(pad, GamepadAxis::LeftY)};
    Vec2 dpad{(m_input.GetButton(pad, GamepadButton::DpadRight) ? 1.0f : 0.0f) -
                  (m_input.GetButton(pad, GamepadButton::DpadLeft) ? 1.0f : 0.0f),
              (m_input.GetButton(pad, GamepadButton::DpadUp) ? 1.0f : 0.0f) -
                  (m_input.GetButton(pad, GamepadButton::DpadDown) ? 1.0f : 0.0f)};
    bool dpadHeld =
        m_input.GetButton(pad, GamepadButton::DpadRight) || m_input.GetButton(pad, GamepadButton::DpadLeft) ||
        m_input.GetButton(pad, GamepadButton::DpadUp) || m_input.GetButton(pad, GamepadButton::DpadDown);
    if (stick.SqrLength() > 0 || dpadHeld) engaged = true;
    sum += stick + dpad.Normalized();
  }
  // Only longer sums are shortened, so a half-pushed stick stays at half strength.
  if (sum.SqrLength() > 1) sum = sum.Normalized();
  return sum;
}

bool DesktopJoystick::RealPointerInArea() const {
  for (const PointerState& p : m_input.pointers())
    if (p.kind != PointerKind::Virtual && p.held && Contains(p.pressPosition)) return true;
  return false;
}

void DesktopJoystick::Send(InputEvent::Type type, Vec2 position) {
  InputEvent e;
  e.type = type;
  e.kind = PointerKind::Virtual;
  e.pointerId = m_pointerId;
  e.position = position;
  m_input.Inject(e);
  m_position = position;
}

void DesktopJoystick::OnFrame() {
  // Input may have been reset, or its pointer cancelled when the window lost focus.
  if (m_down) {
    const PointerState* p = m_input.FindPointer(m_pointerId);
    // No release is sent for a pointer that is already gone. If a direction is still held, a fresh
    // press follows in this same call.
    if (!p || !p->held) m_down = false;
  }
  bool engaged = false;
  Vec2 direction = ReadDirection(engaged);
  bool areaSet = m_size.x > 0 && m_size.y > 0;
  bool drive = m_enabled && areaSet && engaged && !RealPointerInArea();
  m_direction = drive ? direction : Vec2{};

  if (!drive) {
    if (m_down) Send(InputEvent::Type::PointerUp, m_position);
    m_down = false;
    return;
  }
  Vec2 centre = areaCentre();
  if (!m_down) {
    // The press frame sends no move, so the drag starts from the centre one frame later.
    Send(InputEvent::Type::PointerDown, centre);
    m_down = true;
    return;
  }
  // With centre (200, 200), radius 100 and direction (1, 0) the target is (300, 200). An unchanged
  // target sends nothing.
  Vec2 target = centre + direction * m_radius;
  if (!(target == m_position)) Send(InputEvent::Type::PointerMove, target);
}

}  // namespace engine
