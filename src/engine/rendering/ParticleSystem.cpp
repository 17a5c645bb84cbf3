/*
 * Update passes the frame time to Simulate, which first ages and moves the live particles, then
 * emits for the stretch of cycle time just covered, so new particles first move in the next step.
 * Emission by rate and by burst both go through Emit, which enforces the particle limit. The
 * playing and emitting flags gate only this automatic emission, not ageing or direct Emit calls.
 */
#include "engine/rendering/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
// Float ages summed over many frames land a hair short of an exact lifetime.
constexpr float kAgeSlack = 1e-5f;
// A huge frame on a short looping cycle would otherwise spin here for a long time.
constexpr int kMaxCyclesPerStep = 1000;

Color LerpColor(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// An even z and an even angle spread directions evenly over the sphere; picking two even angles
// would crowd the poles.
Vec3 RandomDirection() {
  float z = Random::Range(-1.0f, 1.0f);
  float phi = Random::Range(0.0f, kTwoPi);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}
}  // namespace

void ParticleSystem::Play() {
  // A one-shot system past its cycle still counts as playing until its last particle dies, so Play
  // does nothing before then.
  if (m_playing) return;
  m_playing = true;
  m_emitting = true;
  m_time = 0;
  m_rateCarry = 0;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
  m_playing = false;
  m_emitting = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) m_particles.clear();
}

void ParticleSystem::Clear() {
  m_particles.clear();
}

void ParticleSystem::Emit(int count) {
  // Negative when maxParticles was lowered below the live count; nothing is emitted then, and the
  // live particles stay.
  int room = std::max(maxParticles, 0) - static_cast<int>(m_particles.size());
  count = std::min(count, room);
  if (count <= 0) return;
  // World particles take the node's pose once, at birth; local ones start around zero and get it
  // in WorldPosition.
  bool world = simulationSpace == ParticleSystemSimulationSpace::World && attached();
  Vec3 origin = world ? transform().position() : Vec3{};
  Quat rotation = world ? transform().rotation() : Quat::Identity();
  float radius = std::max(shapeRadius, 0.0f);
  for (int i = 0; i < count; ++i) {
    Vec3 dir = RandomDirection();
    Particle p;
    float offset = radius > 0 ? radius * Random::Value() : 0.0f;
    p.position = origin + rotation * (dir * offset);
    p.velocity = rotation * (dir * std::max(startSpeed, 0.0f));
    p.size = std::max(startSize, 0.0f);
    p.color = startColor;
    p.lifetime = std::max(startLifetime, 0.0f);
    m_particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float seconds) {
  float dt = std::max(seconds, 0.0f) * std::max(simulationSpeed, 0.0f);
  if (!(dt > 0)) return;  // also drops NaN
  // Runs even when stopped, so particles left by StopEmitting live out their lives.
  Age(dt);

  if (m_playing && m_emitting) {
    double cycle = std::max(duration, 0.0f);
    if (cycle <= 0) {
      // Nothing but the time-0 bursts can fire in an empty cycle; doing it once avoids a busy loop.
      EmitOverCycle(0, 0, true);
      m_emitting = false;
    } else {
      // A step may cross cycle ends: looping with duration 5, time 4.9 and a step of 0.2, it emits
      // for 4.9 to 5, wraps, then emits for 0 to 0.1.
      double remaining = dt;
      for (int guard = 0; guard < kMaxCyclesPerStep; ++guard) {
        double end = m_time + remaining;
        if (end < cycle) {
          EmitOverCycle(m_time, end, false);
          m_time = end;
          break;
        }
        EmitOverCycle(m_time, cycle, false);
        remaining = end - cycle;
        if (!looping) {
          m_time = cycle;
          m_emitting = false;
          break;
        }
        m_time = 0;
      }
    }
  }
  if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::Age(float dt) {
  // Local velocities are in the node's frame, so world down is turned into it; particles of a
  // tilted node still fall straight down.
  Vec3 gravity{0, -kGravity * gravityModifier, 0};
  if (simulationSpace == ParticleSystemSimulationSpace::Local && attached())
    gravity = transform().InverseTransformDirection(gravity);
  auto dead = [&](const Particle& p) { return p.age + dt >= p.lifetime - kAgeSlack; };
  m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(), dead), m_particles.end());
  for (Particle& p : m_particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.color = colorOverLifetime && p.lifetime > 0 ? LerpColor(startColor, endColor, p.age / p.lifetime)
                                                  : startColor;
  }
}

void ParticleSystem::EmitOverCycle(double from, double to, bool includeEnd) {
  m_rateCarry += std::max(emissionRate, 0.0f) * (to - from);
  // The slack keeps 60 frames of rate/60 from summing to 9.999... particles.
  double whole = std::floor(m_rateCarry + 1e-6);
  if (whole > 0) {
    // Only the fraction is carried: rate 10 at 60 frames a second adds about 0.167 a frame, so one
    // particle comes out every sixth. The slack can leave the remainder slightly negative, hence
    // the floor at 0.
    m_rateCarry = std::max(0.0, m_rateCarry - whole);
    Emit(static_cast<int>(std::min(whole, 1e6)));
  }
  for (const ParticleBurst& b : bursts) {
    double t = std::max(b.time, 0.0f);
    // The end is normally left out so that a burst on a step boundary fires once, in the step that
    // starts there.
    if (t >= from && (t < to || (includeEnd && t <= to))) Emit(b.count);
  }
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (simulationSpace == ParticleSystemSimulationSpace::World || !attached()) return particle.position;
  return transform().position() + transform().rotation() * particle.position;
}

void ParticleSystem::OnCreate() {
  if (playWhenCreated) Play();
}

void ParticleSystem::Update() {
  Simulate(Time::DeltaTime());
}

const std::vector<ParticleSystem*>& ParticleSystem::allSystems(const World& world) {
  return ComponentList<ParticleSystem>::In(world);
}

void ParticleSystem::OnEnabled() {
  m_listed.Join(*this);
}

void ParticleSystem::OnDisabled() {
  m_listed.Leave();
}

}  // namespace engine
