/*
 * Turns a tween's elapsed fraction into a shaped one with closed formulas and no stored state.
 * Evaluate settles both ends first, so the formulas see only a t strictly between 0 and 1, then
 * picks one by ease. The power and bounce eases share small helpers, and Name gives the
 * enumerators as text.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;             // overshoot of the Back eases: about 10%
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot when squeezed into half the time

// Four parabolas of equal steepness, each shifted to its own lowest point. Because d * d equals n,
// neighbours meet at exactly 1: the first gives n / (d * d) = 1 at t = 1 / d. For t = 0.5 the
// second applies: 7.5625 * 0.04545² + 0.75 is about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Power(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float In(float t, int n) {
  return Power(t, n);
}
float Out(float t, int n) {
  return 1.0f - Power(1.0f - t, n);
}
// Two half-size curves that meet at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t =
// 0.75 gives 1 - 0.25 * 0.5 = 0.875.
float InOut(float t, int n) {
  return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) * 0.5f;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  // The exact ends matter: InExpo's formula would give 2^-10 at t = 0, and OutExpo's would stop
  // just short of 1 at t = 1. The range also keeps the Circ square roots from going negative.
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
      return In(t, 2);
    case Ease::OutQuad:
      return Out(t, 2);
    case Ease::InOutQuad:
      return InOut(t, 2);
    case Ease::InCubic:
      return In(t, 3);
    case Ease::OutCubic:
      return Out(t, 3);
    case Ease::InOutCubic:
      return InOut(t, 3);
    case Ease::InQuart:
      return In(t, 4);
    case Ease::OutQuart:
      return Out(t, 4);
    case Ease::InOutQuart:
      return InOut(t, 4);
    case Ease::InQuint:
      return In(t, 5);
    case Ease::OutQuint:
      return Out(t, 5);
    case Ease::InOutQuint:
      return InOut(t, 5);
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
    case Ease::InBack:
      // Dips to about -0.1 near t = 0.42 before rising to 1.
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // u runs from 0 to 2, so each half spans one unit. At t = 0.25, u = 0.5 and the result is
      // about -0.1.
      const float u = 2.0f * t;
      return t < 0.5f
                 ? u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f
                 : ((u - 2.0f) * (u - 2.0f) * ((kBackInOut + 1.0f) * (u - 2.0f) + kBackInOut) + 2.0f) * 0.5f;
    }
    case Ease::InElastic:
      // The sine repeats every 0.3 of t while the power of two grows. The 10.75 shift puts the
      // sine at -1 when t = 1, so the curve lands on 1.
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
      // Shared by both halves. At t = 0.5 the angle is -pi / 2, so s = -1 and either branch gives
      // 0.5.
      const float s = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
      return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) * 0.5f
                      : std::exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
    }
    case Ease::InBounce:
      // OutBounce mirrored in time and value: t = 0.5 gives about 1 - 0.766 = 0.234.
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  return t;  // a value outside the enumeration (bad data): plain linear
}

// Both switches need a case for a new Ease; without one, Evaluate falls back to linear and this to
// the text at the end. The views point at string literals, so they stay valid.
std::string_view Easing::Name(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InQuint:
      return "InQuint";
    case Ease::OutQuint:
      return "OutQuint";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
  }
  return "Unknown";
}

}  // namespace engine
