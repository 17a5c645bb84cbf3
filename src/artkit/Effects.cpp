/*
 * Writes preset values into a particle system supplied by the caller. Each preset picks an
 * emission profile through OneShot or Looping, then sets life, speed, size and shape, and ends
 * with Fade towards an alpha of 0. The profile must come first, because it also sets
 * playWhenCreated, which some presets override afterwards. Settings that a preset does not assign
 * keep the values they had.
 */
#include "artkit/Effects.h"

#include "artkit/Palette.h"
#include "engine/rendering/ParticleSystem.h"

namespace artkit {
namespace {

using engine::Color;
using engine::ParticleSystem;

// With a rate of 0, all particles come from the single burst at time 0.
void OneShot(ParticleSystem& s, float duration, int count) {
  s.looping = false;
  s.playWhenCreated = false;
  s.duration = duration;
  s.emissionRate = 0;
  s.bursts = {{0.0f, count}};
}

// Bursts are cleared so that a system set up earlier as a one-shot emits at its steady rate alone.
void Looping(ParticleSystem& s, float duration, float rate, bool playWhenCreated) {
  s.looping = true;
  s.playWhenCreated = playWhenCreated;
  s.duration = duration;
  s.emissionRate = rate;
  s.bursts.clear();
}

// Particles are born in `from` and fade to `to` over their life.
void Fade(ParticleSystem& s, Color from, Color to) {
  s.startColor = from;
  s.colorOverLifetime = true;
  s.endColor = to;
}

}  // namespace

void Effects::Confetti(ParticleSystem& s, int colorIndex) {
  static const Color kColors[kConfettiColorCount] = {
      palette::FromSrgb(240, 70, 90),  palette::FromSrgb(255, 200, 40),  palette::FromSrgb(60, 200, 120),
      palette::FromSrgb(70, 150, 240), palette::FromSrgb(200, 100, 230), palette::FromSrgb(255, 140, 40)};
  // In C++ the remainder keeps the sign of the dividend, so one modulo is not enough: -1 gives -1,
  // then 5 after adding 6, a valid index. 7 wraps to 1.
  const int i = ((colorIndex % kConfettiColorCount) + kConfettiColorCount) % kConfettiColorCount;
  OneShot(s, 0.5f, 30);
  s.startLifetime = 3.0f;
  s.startSpeed = 9.0f;
  s.startSize = 0.18f;
  s.gravityModifier = 0.35f;
  s.shapeRadius = 1.5f;
  // Room for two bursts of 30, so a replay can overlap flakes still falling.
  s.maxParticles = 60;
  s.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // The end colour repeats the start's red, green and blue, so a flake turns transparent without
  // shifting hue.
  Fade(s, kColors[i], Color{kColors[i].r, kColors[i].g, kColors[i].b, 0});
}

void Effects::Blood(ParticleSystem& s) {
  OneShot(s, 0.1f, 30);
  s.startLifetime = 0.8f;
  s.startSpeed = 3.5f;
  s.startSize = 0.12f;
  s.gravityModifier = 1.5f;
  s.shapeRadius = 0.15f;
  s.maxParticles = 60;
  s.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  Fade(s, palette::Blood(), Color{palette::Blood().r * 0.5f, 0, 0, 0});
}

void Effects::Whirlwind(ParticleSystem& s) {
  // 14 particles a second living 0.5 s keep about 7 alive, well under the cap of 30.
  Looping(s, 1.0f, 14.0f, false);
  s.startLifetime = 0.5f;
  s.startSpeed = 1.0f;
  s.startSize = 6.0f;
  s.simulationSpeed = 1.5f;
  s.maxParticles = 30;
  s.shapeRadius = 0.5f;
  s.simulationSpace = engine::ParticleSystemSimulationSpace::Local;
  Fade(s, Color{0.9f, 0.97f, 1.0f, 0.35f}, Color{0.9f, 0.97f, 1.0f, 0.0f});
}

void Effects::WhiteField(ParticleSystem& s) {
  Looping(s, 1.0f, 6.0f, false);
  s.startLifetime = 0.6f;
  // No speed and no shape radius: the discs stay stacked on one point and overlap into a single
  // soft field.
  s.startSpeed = 0.0f;
  s.startSize = 3.0f;
  s.simulationSpeed = 1.5f;
  s.maxParticles = 10;
  s.shapeRadius = 0.0f;
  Fade(s, Color{1, 1, 1, 0.25f}, Color{1, 1, 1, 0});
}

void Effects::ForgeSparks(ParticleSystem& s) {
  Looping(s, 2.0f, 20.0f, true);
  s.startLifetime = 1.6f;
  s.startSpeed = 1.2f;
  s.startSize = 0.15f;
  s.gravityModifier = -0.1f;  // embers drift upwards
  s.maxParticles = 80;
  s.shapeRadius = 4.5f;
  s.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  Fade(s, palette::Ember(), Color{1.0f, 0.2f, 0.0f, 0.0f});
}

void Effects::UpgradeBurst(ParticleSystem& s) {
  OneShot(s, 0.3f, 40);
  // Must follow OneShot, which sets this to false.
  s.playWhenCreated = true;  // a pooled copy plays when first created; replay it with Play() on reuse
  s.startLifetime = 0.9f;
  s.startSpeed = 3.0f;
  s.startSize = 0.25f;
  s.gravityModifier = -0.2f;
  s.shapeRadius = 0.6f;
  s.maxParticles = 40;
  Fade(s, palette::Gold(), Color{1.0f, 0.9f, 0.4f, 0.0f});
}

void Effects::HitFlash(ParticleSystem& s) {
  OneShot(s, 0.1f, 12);
  s.playWhenCreated = true;  // as UpgradeBurst
  s.startLifetime = 0.25f;
  s.startSpeed = 4.0f;
  s.startSize = 0.3f;
  s.shapeRadius = 0.1f;
  s.maxParticles = 24;
  Fade(s, Color::White(), Color{1, 0.9f, 0.6f, 0});
}

}  // namespace artkit
