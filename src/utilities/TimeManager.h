#pragma once
// TimeManager: slow motion over the engine's global time scale. Every step that changes the
// scale clamps it to [0, 1] and sets the fixed physics step to scale × 0.02 s, so physics keeps
// stepping at the same rate of real time while the game slows down.
//
//   auto& time = TimeManager::Instance();
//   time.SlowMotionInOut(0.3f, 1.0f, 0.2f, 0.2f);   // ease in, hold 1 s, ease back to 1
//
// Durations are seconds of real time (unaffected by the time scale). Each ease advances by the
// real duration of the last frame at every step, starting in the frame of the request. At most
// one slow-motion sequence runs: every request stops the running one and starts from the scale
// of that moment. A duration of 0 or less skips its ease (the scale is left where it is).
//
// `slowmo` is true from SlowMotionIn until a later SlowMotionOut has finished, and during
// SlowMotionInOut until the end of its hold.
//
// The time scale and the fixed step are global: other writers (the console's time stop) act on
// them without coordination. Creating the manager sets normal time (scale 1, step 0.02 s);
// destroying it while it holds the game slowed sets normal time again, so a slow motion never
// outlives the scene that asked for it.
//
// A request with a time scale target that is not a number, or a duration that is NaN, is logged
// and ignored. Threading: main thread only.

#include "engine/core/Sequence.h"
#include "utilities/Singleton.h"

namespace ZelvoGames::Internal::Utilities {

class TimeManager : public Singleton<TimeManager> {
  SPINFORGE_COMPONENT_FULL(TimeManager, "ZelvoGames.Internal.Utilities.TimeManager")

  // The fixed physics step at a time scale of 1, in seconds.
  static constexpr float kNormalFixedStep = 0.02f;

  bool slowmo = false;

  // Eases the scale from its current value to timeScaleTarget (clamped to [0, 1]) over
  // easeInDuration seconds and stays there.
  void SlowMotionIn(float timeScaleTarget, float easeInDuration);
  // Eases the scale back to 1 over easeOutDuration seconds; clears slowmo when done.
  void SlowMotionOut(float easeOutDuration);
  // Eases towards timeScaleTarget over easeInDuration (each step starting from where the last
  // one left off, so faster than linear), holds for duration seconds, clears slowmo, eases back
  // towards 1 over easeOutDuration (one step per physics step) and ends at exactly 1.
  void SlowMotionInOut(float timeScaleTarget, float duration, float easeInDuration, float easeOutDuration);

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  static bool Valid(const char* operation, float target, float d1, float d2 = 0, float d3 = 0);
  static void ApplyScale(float scale);
  void Restart(engine::Sequence sequence);

  engine::Sequence EaseIn(float timeScaleTarget, float easeInDuration);
  engine::Sequence EaseOut(float easeOutDuration);
  engine::Sequence InOut(float timeScaleTarget, float duration, float easeInDuration, float easeOutDuration);

  engine::NotCopied<engine::SequenceHandle> m_sequence;
};

}  // namespace ZelvoGames::Internal::Utilities
