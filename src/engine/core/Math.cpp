/*
 * Implements the out-of-line vector, colour and quaternion arithmetic. Quaternions are built from
 * an axis and angle, from Euler angles or from two directions, and are combined by the product.
 * RotateTowards measures the gap with Angle and turns it into a fraction for Slerp. Normalizing
 * something too short to have a direction gives zero or the identity instead of a division by
 * almost nothing. No state is kept between calls; callers pass and receive degrees, while the
 * trigonometry runs in radians.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// Callers may pass fewer than four values because printf ignores arguments the format does not
// use. Text beyond 95 characters is cut to fit the buffer.
std::string Format(const char* fmt, float a, float b, float c = 0, float d = 0) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, fmt, a, b, c, d);
  return buffer;
}

float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative such as -0.000001 becomes exactly 360 when 360 is added in float, so this
  // brings it back to 0 and keeps the range half-open.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Vec2 Vec2::Normalized() const {
  float len = Length();
  return len > 1e-5f ? *this / len : Vec2{};
}
std::string Vec2::ToString() const {
  return Format("(%.2f, %.2f)", x, y);
}

Vec3 Vec3::Normalized() const {
  float len = Length();
  return len > 1e-5f ? *this / len : Vec3{};
}
std::string Vec3::ToString() const {
  return Format("(%.2f, %.2f, %.2f)", x, y, z);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  Vec3 delta = target - current;
  float dist = delta.Length();
  // Returning target itself avoids overshoot and rounding drift; the second test prevents a
  // division by zero when maxDistance is negative.
  if (dist <= maxDistance || dist < 1e-6f) return target;
  return current + delta / dist * maxDistance;
}

bool NearlyEqual(Vec3 a, Vec3 b, float epsilon) {
  return std::fabs(a.x - b.x) <= epsilon && std::fabs(a.y - b.y) <= epsilon &&
         std::fabs(a.z - b.z) <= epsilon;
}

std::string Color::ToString() const {
  return Format("RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 e) {
  // Roll about Z first, then pitch about X, then yaw about Y: q = qy * qx * qz.
  return AngleAxis(e.y, Vec3::Up()) * AngleAxis(e.x, Vec3::Right()) * AngleAxis(e.z, Vec3::Forward());
}

// Hamilton product: the result applies o first, then this, so the order of factors matters.
Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * q⁻¹ into two cross products, which holds only for a unit quaternion. A 90° turn
// about Y has u = (0, 0.707, 0) and w = 0.707, and takes (0, 0, 1) to (1, 0, 0).
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * w + Cross(u, t);
}

Quat Quat::Inverse() const {
  float n = QuatDot(*this, *this);
  // n is the squared length; dividing the conjugate by it also inverts quaternions that are not
  // unit length.
  if (n < 1e-12f) return Identity();
  return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::Normalized() const {
  float n = std::sqrt(QuatDot(*this, *this));
  if (n < 1e-12f) return Identity();
  return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::EulerAngles() const {
  // Inverse of q = qy * qx * qz. The rotation matrix entries used are those of R = Ry Rx Rz.
  Quat q = Normalized();
  float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the sine slightly past ±1, where asin would return NaN.
  sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
  float pitch, yaw, roll;
  if (std::fabs(sinPitch) > 0.99999f) {
    // Gimbal lock: fold roll into yaw.
    pitch = std::asin(sinPitch);
    // Near ±90° pitch, yaw and roll turn about the same axis and only their combination can be
    // recovered: Euler(90, 50, 20) reads back as about (90, 30, 0), the same rotation.
    yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    roll = 0;
  } else {
    pitch = std::asin(sinPitch);
    yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg), WrapDegrees(roll * kRadToDeg)};
}

std::string Quat::ToString() const {
  return Format("(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-10f) return Identity();
  Vec3 r = Cross(up, f);
  // up is parallel to forward here, so a substitute is needed. For forward (0, 1, 0) or (0, -1, 0)
  // the sign switch gives the same right vector, (1, 0, 0).
  if (r.SqrLength() < 1e-10f) r = Cross(Vec3{0, 0, -1} * (f.y > 0 ? 1.0f : -1.0f), f);
  r = r.Normalized();
  Vec3 u = Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component known to be large enough, since w is near 0 for
  // half turns. A 180° turn about Y has trace -1 and takes the m11 branch: s = 4, y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped; the cap at 1 keeps
  // acos defined after rounding.
  float d = std::min(std::fabs(QuatDot(a.Normalized(), b.Normalized())), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

Quat Slerp(const Quat& a, const Quat& bIn, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  Quat b = bIn;
  float cosom = QuatDot(a, b);
  // Negating b leaves its rotation unchanged but makes the blend take the shorter arc.
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float k0, k1;
  // For nearly equal inputs sinom approaches 0, so plain linear weights replace the division; the
  // final normalization restores unit length.
  if (cosom > 0.9995f) {
    k0 = 1 - t;
    k1 = t;
  } else {
    float omega = std::acos(cosom);
    float sinom = std::sin(omega);
    k0 = std::sin((1 - t) * omega) / sinom;
    k1 = std::sin(t * omega) / sinom;
  }
  return Quat{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}
      .Normalized();
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  // With 40° to go and maxDegrees 10, t is 0.25. A negative maxDegrees is clamped to 0 in Slerp
  // and leaves the rotation at from.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
