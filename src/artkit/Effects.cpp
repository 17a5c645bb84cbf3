#include "artkit/Effects.h"

#include "artkit/Palette.h"
#include "engine/rendering/ParticleSystem.h"

namespace artkit {
namespace {

using engine::Color;
using engine::ParticleSystem;

void OneShot(ParticleSystem& s, float duration, int count) {
  s.looping = false;
  s.playWhenCreated = false;
  s.duration = duration;
  s.emissionRate = 0;
  s.bursts = {{0.0f, count}};
}

}  // namespace

void Effects::Confetti(ParticleSystem& s, int colorIndex) {
  static const Color kColors[kConfettiColorCount] = {
      palette::FromSrgb(240, 70, 90),  palette::FromSrgb(255, 200, 40), palette::FromSrgb(60, 200, 120),
      palette::FromSrgb(70, 150, 240), palette::FromSrgb(200, 100, 230), palette::FromSrgb(255, 140, 40)};
  const int i = ((colorIndex % kConfettiColorCount) + kConfettiColorCount) % kConfettiColorCount;
  OneShot(s, 0.5f, 30);
  s.startLifetime = 3.0f;
  s.startSpeed = 9.0f;
  s.startSize = 0.18f;
  s.gravityModifier = 0.35f;
  s.shapeRadius = 1.5f;
  s.maxParticles = 60;
  s.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  s.startColor = kColors[i];
  s.colorOverLifetime = true;
  s.endColor = Color{kColors[i].r, kColors[i].g, kColors[i].b, 0};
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
  s.startColor = palette::Blood();
  s.colorOverLifetime = true;
  s.endColor = Color{s.startColor.r * 0.5f, 0, 0, 0};
}

void Effects::Whirlwind(ParticleSystem& s) {
  s.looping = true;
  s.playWhenCreated = false;
  s.duration = 1.0f;
  s.startLifetime = 0.5f;
  s.startSpeed = 1.0f;
  s.startSize = 6.0f;
  s.simulationSpeed = 1.5f;
  s.emissionRate = 14.0f;
  s.maxParticles = 30;
  s.shapeRadius = 0.5f;
  s.simulationSpace = engine::ParticleSystemSimulationSpace::Local;
  s.startColor = Color{0.9f, 0.97f, 1.0f, 0.35f};
  s.colorOverLifetime = true;
  s.endColor = Color{0.9f, 0.97f, 1.0f, 0.0f};
  s.bursts.clear();
}

void Effects::WhiteField(ParticleSystem& s) {
  s.looping = true;
  s.playWhenCreated = false;
  s.duration = 1.0f;
  s.startLifetime = 0.6f;
  s.startSpeed = 0.0f;
  s.startSize = 3.0f;
  s.simulationSpeed = 1.5f;
  s.emissionRate = 6.0f;
  s.maxParticles = 10;
  s.shapeRadius = 0.0f;
  s.startColor = Color{1, 1, 1, 0.25f};
  s.colorOverLifetime = true;
  s.endColor = Color{1, 1, 1, 0};
  s.bursts.clear();
}

void Effects::ForgeSparks(ParticleSystem& s) {
  s.looping = true;
  s.playWhenCreated = true;
  s.duration = 2.0f;
  s.startLifetime = 1.6f;
  s.startSpeed = 1.2f;
  s.startSize = 0.15f;
  s.gravityModifier = -0.1f;  // embers drift upwards
  s.emissionRate = 20.0f;
  s.maxParticles = 80;
  s.shapeRadius = 4.5f;
  s.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  s.startColor = palette::Ember();
  s.colorOverLifetime = true;
  s.endColor = Color{1.0f, 0.2f, 0.0f, 0.0f};
  s.bursts.clear();
}

void Effects::UpgradeBurst(ParticleSystem& s) {
  OneShot(s, 0.3f, 40);
  s.playWhenCreated = true;  // a pooled copy plays when first created; replay it with Play() on reuse
  s.startLifetime = 0.9f;
  s.startSpeed = 3.0f;
  s.startSize = 0.25f;
  s.gravityModifier = -0.2f;
  s.shapeRadius = 0.6f;
  s.maxParticles = 40;
  s.startColor = palette::Gold();
  s.colorOverLifetime = true;
  s.endColor = Color{1.0f, 0.9f, 0.4f, 0.0f};
}

void Effects::HitFlash(ParticleSystem& s) {
  OneShot(s, 0.1f, 12);
  s.playWhenCreated = true;  // as UpgradeBurst
  s.startLifetime = 0.25f;
  s.startSpeed = 4.0f;
  s.startSize = 0.3f;
  s.shapeRadius = 0.1f;
  s.maxParticles = 24;
  s.startColor = Color::White();
  s.colorOverLifetime = true;
  s.endColor = Color{1, 0.9f, 0.6f, 0};
}

}  // namespace artkit
