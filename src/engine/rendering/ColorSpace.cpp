/*
 * Converts colours between linear light and the sRGB curve by clamping each channel and then
 * choosing a straight or a power segment.
 */
#include "engine/rendering/ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ColorSpace::LinearToSrgb(float linear) {
  const float c = std::clamp(linear, 0.0f, 1.0f);
  // The straight segment keeps 0 at exactly 0; a linear 0.5 takes the power segment and gives
  // about 0.735.
  return c < 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

float ColorSpace::SrgbToLinear(float encoded) {
  const float c = std::clamp(encoded, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Color ColorSpace::Encode(Color linear) {
  return {LinearToSrgb(linear.r), LinearToSrgb(linear.g), LinearToSrgb(linear.b), linear.a};
}

Color ColorSpace::Decode(Color encoded) {
  return {SrgbToLinear(encoded.r), SrgbToLinear(encoded.g), SrgbToLinear(encoded.b), encoded.a};
}

}  // namespace engine
