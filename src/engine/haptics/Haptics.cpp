/*
 * Counts haptic pulses by kind and forwards them to an optional output callback, through one state
 * shared by the whole process. While disabled, pulses are neither counted nor forwarded.
 */
#include "engine/haptics/Haptics.h"

namespace engine {
namespace {
struct HapticsState {
  bool enabled = true;
  std::array<int, 4> counts{};
  Haptics::Output output;
};
HapticsState& State() {
  static HapticsState state;
  return state;
}
}  // namespace

void Haptics::SetEnabled(bool enabled) {
  State().enabled = enabled;
}
bool Haptics::enabled() {
  return State().enabled;
}

void Haptics::Play(HapticPulse pulse) {
  HapticsState& s = State();
  if (!s.enabled) return;
  // Counted before the output check, so counts work without any output. The pulse's value must be
  // 0 to 3.
  ++s.counts[static_cast<int>(pulse)];
  if (s.output) s.output(pulse);
}

int Haptics::Count(HapticPulse pulse) {
  return State().counts[static_cast<int>(pulse)];
}

int Haptics::TotalCount() {
  int total = 0;
  for (int c : State().counts) total += c;
  return total;
}

void Haptics::ResetCounts() {
  State().counts = {};
}
void Haptics::SetOutput(Output output) {
  State().output = std::move(output);
}

void Haptics::Reset() {
  HapticsState& s = State();
  s.enabled = true;
  s.counts = {};
  s.output = nullptr;
}

}  // namespace engine
