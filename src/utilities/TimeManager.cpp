#include "utilities/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace ZelvoGames::Internal::Utilities {
namespace {

float Lerp(float a, float b, float u) {
  return a + (b - a) * std::clamp(u, 0.0f, 1.0f);
}

}  // namespace

void TimeManager::OnCreate() {
  ApplyScale(1);
}

void TimeManager::OnDestroyed() {
  // The scene is going away with the game still slowed: nobody would be left to bring it back.
  if (slowmo || m_sequence->running()) ApplyScale(1);
}

void TimeManager::SlowMotionIn(float timeScaleTarget, float easeInDuration) {
  if (!Valid("SlowMotionIn", timeScaleTarget, easeInDuration)) return;
  slowmo = true;
  Restart(EaseIn(timeScaleTarget, easeInDuration));
}

void TimeManager::SlowMotionOut(float easeOutDuration) {
  if (!Valid("SlowMotionOut", 1, easeOutDuration)) return;
  Restart(EaseOut(easeOutDuration));
}

void TimeManager::SlowMotionInOut(float timeScaleTarget, float duration, float easeInDuration,
                                  float easeOutDuration) {
  if (!Valid("SlowMotionInOut", timeScaleTarget, duration, easeInDuration, easeOutDuration)) return;
  slowmo = true;
  Restart(InOut(timeScaleTarget, duration, easeInDuration, easeOutDuration));
}

bool TimeManager::Valid(const char* operation, float target, float d1, float d2, float d3) {
  // An infinite or NaN target would turn the scale into NaN on the first step and stop the
  // engine's clock for good; a NaN duration would make a wait that never ends.
  constexpr std::string_view kIgnored = "The request was ignored; the time scale is left as it was.";
  if (!std::isfinite(target)) {
    engine::Log::Warning(
        "TimeManager.{}: the time scale target is {}; give a number (it is clamped to 0..1). {}", operation,
        target, kIgnored);
    return false;
  }
  if (std::isnan(d1) || std::isnan(d2) || std::isnan(d3)) {
    engine::Log::Warning(
        "TimeManager.{}: a duration is NaN; give seconds of real time (0 or less skips that part). {}",
        operation, kIgnored);
    return false;
  }
  return true;
}

void TimeManager::ApplyScale(float scale) {
  scale = std::clamp(scale, 0.0f, 1.0f);
  engine::Time::SetTimeScale(scale);
  engine::Time::SetFixedDeltaTime(scale * kNormalFixedStep);
}

void TimeManager::Restart(engine::Sequence sequence) {
  StopAllSequences();
  *m_sequence = StartSequence(std::move(sequence));
}

engine::Sequence TimeManager::EaseIn(float timeScaleTarget, float easeInDuration) {
  const float from = engine::Time::TimeScale();
  float t = 0;
  while (t < easeInDuration) {
    t += engine::Time::UnscaledDeltaTime();
    ApplyScale(Lerp(from, timeScaleTarget, t / easeInDuration));
    co_await engine::NextFrame{};
  }
}

engine::Sequence TimeManager::EaseOut(float easeOutDuration) {
  const float from = engine::Time::TimeScale();
  float t = 0;
  while (t < easeOutDuration) {
    t += engine::Time::UnscaledDeltaTime();
    ApplyScale(Lerp(from, 1, t / easeOutDuration));
    co_await engine::NextFrame{};
  }
  slowmo = false;
}

engine::Sequence TimeManager::InOut(float timeScaleTarget, float duration, float easeInDuration,
                                    float easeOutDuration) {
  float t = 0;
  while (t < easeInDuration) {
    t += engine::Time::UnscaledDeltaTime();
    ApplyScale(Lerp(engine::Time::TimeScale(), timeScaleTarget, t / easeInDuration));
    co_await engine::NextFrame{};
  }
  co_await engine::WaitRealSeconds{duration};
  slowmo = false;
  t = 0;
  while (t < easeOutDuration) {
    t += engine::Time::UnscaledDeltaTime();
    ApplyScale(Lerp(engine::Time::TimeScale(), 1, t / easeOutDuration));
    // At a scale of 0 (a target of 0 and a frame of no real duration) the fixed step is 0 and no
    // physics step ever comes: waiting for one would leave the game frozen for good.
    if (engine::Time::FixedDeltaTime() > 0)
      co_await engine::NextFixedStep{};
    else
      co_await engine::NextFrame{};
  }
  ApplyScale(1);
}

}  // namespace ZelvoGames::Internal::Utilities
