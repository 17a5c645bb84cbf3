/*
 * Converts colours between sRGB and linear light and defines the kit's palette on top of that. The
 * named colours and Difficulty go through FromSrgb on each call, so they come out linear with an
 * alpha of 1.
 */
#include "artkit/Palette.h"

#include <algorithm>
#include <cmath>

namespace artkit::palette {
namespace {

// The sRGB curve is a straight line near black and a power above it. Byte 128 is 0.502 encoded and
// about 0.216 linear, so mid grey is far below half.
float ToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float ToEncoded(float c) {
  // Linear values may exceed 1, as bright emission can; clamping keeps the result in 0..1, so such
  // a colour does not survive a round trip.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

engine::Color FromSrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, float alpha) {
  // Alpha is passed through as given, since the curve applies to colour channels only.
  return {ToLinear(r / 255.0f), ToLinear(g / 255.0f), ToLinear(b / 255.0f), alpha};
}

engine::Color ToSrgb(engine::Color linear) {
  return {ToEncoded(linear.r), ToEncoded(linear.g), ToEncoded(linear.b), linear.a};
}

engine::Color Difficulty(int difficulty) {
  // Clamped before the cast, as a negative number would otherwise turn into a huge index: -1 reads
  // row 0 and 5 reads row 3.
  const auto& c = kDifficultySrgb[static_cast<std::size_t>(std::clamp(difficulty, 0, kDifficultyCount - 1))];
  return FromSrgb(c[0], c[1], c[2]);
}

// clang-format off
engine::Color Skin() { return FromSrgb(245, 190, 150); }
engine::Color Hair() { return FromSrgb(110, 62, 30); }
engine::Color Boots() { return FromSrgb(70, 45, 35); }
engine::Color Shirt() { return FromSrgb(40, 200, 120); }
engine::Color Trousers() { return FromSrgb(50, 70, 140); }
engine::Color BruteSkin() { return FromSrgb(150, 100, 75); }  // earthy: stands out on the grass
engine::Color RunnerSkin() { return FromSrgb(160, 125, 200); }
engine::Color BossSkin() { return FromSrgb(200, 60, 60); }
engine::Color Horn() { return FromSrgb(245, 235, 210); }
engine::Color Eye() { return FromSrgb(255, 240, 60); }
engine::Color Steel() { return FromSrgb(175, 185, 200); }
engine::Color DarkSteel() { return FromSrgb(80, 88, 105); }
engine::Color Wood() { return FromSrgb(180, 115, 60); }
engine::Color DarkWood() { return FromSrgb(120, 72, 40); }
engine::Color Brick() { return FromSrgb(200, 110, 80); }
engine::Color Roof() { return FromSrgb(70, 120, 200); }
engine::Color Stone() { return FromSrgb(150, 150, 160); }
engine::Color Ember() { return FromSrgb(255, 140, 20); }
engine::Color Grass() { return FromSrgb(120, 200, 90); }
engine::Color GrassDark() { return FromSrgb(90, 170, 75); }
engine::Color SpawnRing() { return FromSrgb(250, 225, 120); }
engine::Color Leaves() { return FromSrgb(60, 170, 80); }
engine::Color LeavesLight() { return FromSrgb(110, 200, 70); }
engine::Color Bark() { return FromSrgb(130, 85, 50); }
engine::Color Rock() { return FromSrgb(160, 160, 175); }
engine::Color Gold() { return FromSrgb(255, 200, 40); }
// Used by both the Blood material and the Blood particles, so a change here keeps the two matched.
engine::Color Blood() { return FromSrgb(200, 20, 30); }
// clang-format on

}  // namespace artkit::palette
