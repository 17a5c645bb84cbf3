#pragma once
// The small plane maths the joystick needs, kept safe for any input: every result is finite, and
// the clamping ones are never longer than 1, whatever the pointer, the radius or the angle was
// (a NaN, an infinity, a radius of 0 or far too small). Units are the caller's (UI units).

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::VirtualInput::JoystickMath {

inline float Dot(engine::Vec2 a, engine::Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

inline bool IsFinite(engine::Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// A radius the joystick can divide by: finite and above 0.
inline bool IsUsableRadius(float radius) {
  return std::isfinite(radius) && radius > 0;
}

// The unit +x vector turned by degrees about the screen normal (positive turns +x towards +y);
// (0, 0) for an angle that is not finite.
inline engine::Vec2 Direction(float degrees) {
  if (!std::isfinite(degrees)) return {};
  float radians = degrees * (std::numbers::pi_v<float> / 180.0f);
  return {std::cos(radians), std::sin(radians)};
}

// v shortened to length 1 when longer; (0, 0) when it is not finite.
inline engine::Vec2 ClampLength(engine::Vec2 v) {
  if (!IsFinite(v)) return {};
  float length = std::hypot(v.x, v.y);
  if (length <= 1) return v;
  engine::Vec2 unit = v / length;
  return IsFinite(unit) ? unit : engine::Vec2{};
}

// offset / radius, shortened to length 1. Divides only what cannot overflow: an offset at or past
// the rim becomes its unit direction before any division by a tiny radius. (0, 0) when the radius
// is not usable or the offset is not finite.
inline engine::Vec2 Deflection(engine::Vec2 offset, float radius) {
  if (!IsUsableRadius(radius) || !IsFinite(offset)) return {};
  float length = std::hypot(offset.x, offset.y);
  if (length < radius) return offset / radius;
  return ClampLength(offset / length);
}

// The part of offset / radius along axis (a unit vector), clamped to -1..1 and given back as a
// vector on that axis. (0, 0) for an unusable radius or a non-finite offset or axis.
inline engine::Vec2 AxisDeflection(engine::Vec2 offset, float radius, engine::Vec2 axis) {
  if (!IsUsableRadius(radius) || !IsFinite(offset) || !IsFinite(axis)) return {};
  float along = std::clamp(Dot(offset, axis) / radius, -1.0f, 1.0f);
  return ClampLength(axis * along);
}

}  // namespace ZelvoGames::Internal::VirtualInput::JoystickMath
