#pragma once
// One live particle of a ParticleSystem. Position and velocity are in the system's simulation
// space (see ParticleSystemSimulationSpace): metres and metres per second.

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace engine {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float size = 1.0f;      // metres (diameter)
  Color color;            // after colour over lifetime
  float age = 0.0f;       // seconds of simulation time since birth
  float lifetime = 1.0f;  // seconds it lives in all
};

// Where a system's particles live: Local moves them with the node, World leaves them behind.
enum class ParticleSystemSimulationSpace : int { Local = 0, World = 1 };

// Whether Stop lets the live particles finish their lives or removes them at once.
enum class ParticleSystemStopBehavior : int { StopEmitting = 0, StopEmittingAndClear = 1 };

// count particles emitted when the cycle reaches time (seconds from the start of the cycle).
struct ParticleBurst {
  float time = 0.0f;
  int count = 0;
};

}  // namespace engine
