#pragma once
// ParticleSystem: emits and simulates particles each frame (in Update, from the scaled frame time
// times simulationSpeed), headless; whoever draws reads particles() afterwards.
//
// A cycle lasts duration seconds. While playing, the system emits emissionRate particles per
// second of cycle time plus each burst when the cycle passes its time; a looping system starts a
// new cycle at the end of each (bursts fire again), a one-shot one stops emitting after one cycle
// and stops playing once its last particle has died. Particles start at the node (within
// shapeRadius), move outwards in a random direction at startSpeed, fall with gravityModifier times
// standard gravity, and fade from startColor to endColor over their life when colorOverLifetime is
// on. Randomness comes from the shared engine::Random, so a seeded run repeats exactly.
//
// Stop keeps simulating the live particles until they die (StopEmitting) or drops them at once
// (StopEmittingAndClear). Play on a stopped system starts a new cycle and keeps live particles.
//
// Limits: at most maxParticles live particles (emission beyond is dropped); times in seconds,
// sizes and distances in metres. Threading: main thread only.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/rendering/ComponentList.h"
#include "engine/rendering/Particle.h"

namespace engine {

class ParticleSystem final : public Component {
  SPINFORGE_COMPONENT_FULL(ParticleSystem, "Engine.ParticleSystem")

 public:
  static constexpr float kGravity = 9.81f;  // metres per second squared, along world down

  // Authored settings. Negative values of times, sizes, speeds and rates are taken as 0 when used.
  float duration = 5.0f;  // seconds per cycle; a cycle of 0 emits only its time-0 bursts
  bool looping = true;
  bool playWhenCreated = true;  // plays when the component is first created in a running scene
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;  // metres per second
  float startSize = 1.0f;   // metres
  Color startColor = Color::White();
  float gravityModifier = 0.0f;
  float simulationSpeed = 1.0f;  // multiplies the frame time: 2 runs twice as fast
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  int maxParticles = 1000;
  float emissionRate = 10.0f;  // particles per second of cycle time
  std::vector<ParticleBurst> bursts;
  float shapeRadius = 0.0f;  // metres: particles start within this sphere around the node
  bool colorOverLifetime = false;
  Color endColor = Color::Clear();  // colour at the end of life when colorOverLifetime

  void Play();
  void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Removes every live particle; playing goes on.
  void Clear();
  // Emits count particles now, whether or not the system plays.
  void Emit(int count);
  // Advances by seconds of frame time (multiplied by simulationSpeed), as Update does.
  void Simulate(float seconds);

  bool isPlaying() const { return m_playing; }
  bool isEmitting() const { return m_playing && m_emitting; }
  bool isStopped() const { return !m_playing && m_particles.empty(); }
  // Playing or still showing particles.
  bool IsAlive() const { return m_playing || !m_particles.empty(); }
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(m_time); }
  int particleCount() const { return static_cast<int>(m_particles.size()); }
  // Live particles, oldest first. Valid until the next Simulate, Emit, Clear or Stop.
  const std::vector<Particle>& particles() const { return m_particles; }
  // A particle's position in world space, whatever the simulation space.
  Vec3 WorldPosition(const Particle& particle) const;

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem&) = default;

  // Enabled systems on active nodes of world, in the order they were enabled (for drawing).
  static const std::vector<ParticleSystem*>& allSystems(const World& world);

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void Update() override;

 private:
  void Age(float dt);
  // Emits what the cycle owes between cycle times from and to (from <= to <= duration).
  void EmitOverCycle(double from, double to, bool includeEnd);

  std::vector<Particle> m_particles;
  double m_time = 0;       // seconds into the cycle
  double m_rateCarry = 0;  // fractional particles owed by the rate
  bool m_playing = false;
  bool m_emitting = false;
  ComponentList<ParticleSystem>::Entry m_listed;
};

}  // namespace engine
