#pragma once
// The art kit's colours: saturated, friendly, readable from a high camera. Values are linear RGB
// (what Material and Mesh colours hold), written as the sRGB bytes an artist would pick.
//
// Difficulty colours (enemy clothing, indexed by the difficulty's value 0..3) come from the
// Okabe–Ito palette and step through lightness as well as hue, so they stay apart for players with
// deuteranopia or protanopia (minimum CIELAB distance 33 under either simulation, 64 without):
//   0 NORMAL  sky blue      sRGB (86, 180, 233)   L* 70
//   1 MEDIUM  yellow        sRGB (240, 228, 66)   L* 89
//   2 HARD    vermillion    sRGB (213, 94, 0)     L* 54
//   3 BOSS    dark purple   sRGB (90, 40, 110)    L* 26
// Threading: constants only.

#include <array>
#include <cstdint>

#include "engine/core/Color.h"

namespace artkit::palette {

// sRGB bytes to a linear colour.
engine::Color FromSrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, float alpha = 1.0f);
// Linear colour back to sRGB channels 0..1 (for checks and tools).
engine::Color ToSrgb(engine::Color linear);

inline constexpr int kDifficultyCount = 4;
// sRGB bytes of the four difficulty colours, NORMAL to BOSS.
inline constexpr std::array<std::array<std::uint8_t, 3>, kDifficultyCount> kDifficultySrgb{{
    {86, 180, 233},
    {240, 228, 66},
    {213, 94, 0},
    {90, 40, 110},
}};
engine::Color Difficulty(int difficulty);  // out-of-range values are clamped to 0..3

// Named colours of the models (sRGB bytes in Palette.cpp).
engine::Color Skin();
engine::Color Hair();
engine::Color Boots();
engine::Color Shirt();  // the player's
engine::Color Trousers();
engine::Color BruteSkin();   // the stocky monster's hide
engine::Color RunnerSkin();  // the lanky monster's hide
engine::Color BossSkin();
engine::Color Horn();
engine::Color Eye();
engine::Color Steel();
engine::Color DarkSteel();
engine::Color Wood();
engine::Color DarkWood();
engine::Color Brick();
engine::Color Roof();
engine::Color Stone();
engine::Color Ember();
engine::Color Grass();
engine::Color GrassDark();
engine::Color SpawnRing();
engine::Color Leaves();
engine::Color LeavesLight();
engine::Color Bark();
engine::Color Rock();
engine::Color Gold();
engine::Color Blood();

}  // namespace artkit::palette
