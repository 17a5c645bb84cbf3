#pragma once
// Time as components see it, read from the running engine's clock.
//
// Units: seconds. deltaTime is the scaled duration of the current frame (inside a physics step it
// is the fixed step); unscaledDeltaTime is the real duration of the last frame, capped at
// maximumDeltaTime. In deterministic mode "real" time is simulated: every frame lasts exactly the
// configured frame time.

#include <cstdint>

namespace engine {

struct Clock {
  double gameTime = 0;      // sum of scaled frame times
  double unscaledTime = 0;  // sum of unscaled frame times
  double realtimeSinceStartup = 0;
  double fixedTime = 0;  // game time of the last physics step
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;           // 0..100; 0 stops game time and physics
  float fixedDeltaTime = 0.02f;  // seconds of game time per physics step
  float maximumDeltaTime = 1.0f / 3.0f;
  std::uint64_t frameCount = 0;  // number of the current frame: 1 in the first, 0 before any
  bool inFixedStep = false;
};

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static double GameTime();
  static double UnscaledTime();
  static double RealtimeSinceStartup();
  static float TimeScale();
  // Clamped to [0, 100]; a negative scale would run time backwards. A NaN is a caller's error
  // (asserted); the scale stays as it was.
  static void SetTimeScale(float scale);
  static float FixedDeltaTime();
  // Negative values are taken as 0; a step of 0 runs no physics steps at all. A NaN is a caller's
  // error (asserted); the step stays as it was.
  static void SetFixedDeltaTime(float seconds);
  static std::uint64_t FrameCount();
};

}  // namespace engine
