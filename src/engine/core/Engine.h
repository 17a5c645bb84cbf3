#pragma once
// Engine: owns the world, the clock, the sequence scheduler and the scene list, and runs frames.
//
// One frame, in this order (Step):
//   1. a pending scene load takes effect
//   2. the clock advances (scaled and unscaled frame time, game time, real time)
//   3. Input phase callbacks (platform input, injected test input)
//   4. Start of components waiting for it
//   5. zero or more physics steps, as many as the scaled frame time fills (fixed step 0.02 s by
//      default); each: FixedUpdate hooks, PhysicsStep callbacks (the physics world advances and
//      reports contacts), sequences waiting for the next physics step
//   6. Start of components that became ready during the steps, then Update hooks
//   7. sequences waiting for the next frame, game seconds, real seconds or a condition
//   8. PostUpdate hooks
//   9. Draw phase callbacks
//  10. sequences waiting for the end of the frame
//  11. deferred destruction
//  12. Flush phase callbacks (the preference store writes the frame's changes)
//
// Deterministic mode: every frame lasts exactly frameTime seconds of simulated real time and the
// shared random generator is seeded with seed, so a run with the same seed and input repeats
// frame for frame. Tests and benchmarks use it; the game uses the wall clock.
//
// Exactly one engine is current at a time (the last one constructed); Time, Instance lookups and
// the like read it. Threading: main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

struct EngineSettings {
  bool deterministic = false;
  double frameTime = 1.0 / 60.0;  // seconds per frame in deterministic mode
  std::uint64_t seed = 1;         // used in deterministic mode (or when seedRandom is set)
  bool seedRandom = false;
  float fixedDeltaTime = 0.02f;
};

enum class FramePhase { Input, PhysicsStep, Draw, Flush };

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  World& world() { return *m_world; }
  SceneManager& scenes() { return m_scenes; }
  Clock& clock() { return m_clock; }
  // Real seconds since start as of this moment (the clock's realtimeSinceStartup is as of the frame's
  // start). In deterministic mode it is the clock's value, since there is no wall clock then.
  double RealtimeNow() const;
  SequenceScheduler& sequences() { return m_scheduler; }
  const EngineSettings& settings() const { return m_settings; }

  // Loads the scene now (before the first frame).
  bool Start(int buildIndex = 0);

  // One frame. Without an argument the frame lasts the deterministic frame time or, in wall-clock
  // mode, the real time since the previous frame.
  void Step();
  void Step(double realSeconds);
  void RunFrames(int frames);

  // Runs the callback in the phase every frame until the subscription ends (the dispatch rule of
  // Signal.h: one released during a phase is not called again, one added during a phase first
  // runs in the next). A callback that throws is logged; the others still run.
  Subscription AddPhaseCallback(FramePhase phase, std::function<void()> callback);

  void RequestQuit() { m_quit = true; }
  bool quitRequested() const { return m_quit; }

 private:
  void RunPhase(FramePhase phase);

  EngineSettings m_settings;
  Clock m_clock;
  SequenceScheduler m_scheduler{m_clock};
  std::unique_ptr<World> m_world;
  SceneManager m_scenes{*this};
  Signal<> m_phases[4];  // by FramePhase
  double m_fixedAccumulator = 0;
  std::chrono::steady_clock::time_point m_startTime;
  std::chrono::steady_clock::time_point m_lastFrame;
  bool m_quit = false;
  Engine* m_previous = nullptr;
};

}  // namespace engine
