#pragma once
// The haptics service: four pulses and one global switch (on at start). A pulse while the switch
// is off does nothing at all. Every pulse that plays is counted, so tests and the console can see
// what the player would have felt; on a desktop with a gamepad the platform layer turns pulses
// into rumble (SetOutput).
//
// Threading: main thread only.

#include <array>
#include <functional>

namespace engine {

enum class HapticPulse { Light = 0, Medium = 1, Success = 2, Failure = 3 };

class Haptics {
 public:
  using Output = std::function<void(HapticPulse)>;

  static void SetEnabled(bool enabled);
  static bool enabled();

  static void Play(HapticPulse pulse);
  static void Light() { Play(HapticPulse::Light); }
  static void Medium() { Play(HapticPulse::Medium); }
  static void Success() { Play(HapticPulse::Success); }
  static void Failure() { Play(HapticPulse::Failure); }

  // Pulses played (switch on) since start or the last ResetCounts.
  static int Count(HapticPulse pulse);
  static int TotalCount();
  static void ResetCounts();

  // Where played pulses go besides the counters (a gamepad's rumble); empty for none.
  static void SetOutput(Output output);

  // Back to the start-up state: switch on, no counts, no output (tests).
  static void Reset();
};

}  // namespace engine
