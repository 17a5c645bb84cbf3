/*
 * Each frame Update turns the frame time into a share of the duration, moves the linear progress
 * by it in the current direction and lets Apply hand the eased point to the RectTransform. The
 * play operations change just the progress, the direction, the pending delay and the playing flag;
 * Restart and Rewind also write the position at once. A finished play writes its exact end
 * position and clears the playing flag before its callback runs, so the callback may start the
 * next play.
 */
#include "engine/tween/TweenAnimation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/NodeNameOf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float TweenAnimation::ValidSeconds(float seconds, const char* what) const {
  if (seconds >= 0.0f && std::isfinite(seconds)) return seconds;
  Log::Error(
      "TweenAnimation on '{}': {} of {} s is not a number of seconds >= 0; using 0. Set it to 0 or more.",
      NodeNameOf(*this), what, seconds);
  return 0.0f;
}

void TweenAnimation::SetDuration(float seconds) {
  m_duration = ValidSeconds(seconds, "duration");
}

void TweenAnimation::SetDelay(float seconds) {
  m_delay = ValidSeconds(seconds, "delay");
  // A shorter delay also cuts a wait in progress: with 0.8 s left, setting 0.5 leaves 0.5. A
  // longer one counts from the next Restart.
  if (m_delayLeft > m_delay) m_delayLeft = m_delay;
}

void TweenAnimation::Restart() {
  m_progress = 0.0f;
  m_backwards = false;
  m_delayLeft = m_delay;
  m_playing = true;
  Apply();
}

void TweenAnimation::PlayForward() {
  m_backwards = false;
  m_delayLeft = 0.0f;
  m_playing = m_progress < 1.0f;
}

void TweenAnimation::PlayBackwards() {
  m_backwards = true;
  m_delayLeft = 0.0f;
  m_playing = m_progress > 0.0f;
}

void TweenAnimation::Play() {
  m_playing = m_backwards ? m_progress > 0.0f : m_progress < 1.0f;
}

void TweenAnimation::Pause() {
  m_playing = false;
}

void TweenAnimation::Rewind() {
  m_playing = false;
  m_backwards = false;
  m_delayLeft = 0.0f;
  m_progress = 0.0f;
  Apply();
}

Vec2 TweenAnimation::Evaluate() const {
  const float k = Easing::Evaluate(ease, m_progress);
  // k is not clamped, so a curve that leaves 0..1 carries the position past the end points.
  return from + (to - from) * k;
}

void TweenAnimation::Start() {
  if (autoplay) Restart();
}

void TweenAnimation::Update() {
  if (!m_playing) return;
  float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  // Written as a negation so that a NaN frame time returns here too.
  if (!(dt > 0.0f)) return;  // game time stopped
  if (m_delayLeft > 0.0f) {
    if (dt <= m_delayLeft) {
      m_delayLeft -= dt;
      return;
    }
    // The rest of the frame goes into the movement: 0.1 s of delay left and a 0.25 s frame give
    // 0.15 s of tween.
    dt -= m_delayLeft;
    m_delayLeft = 0.0f;
  }
  const float step = m_duration > 0.0f ? dt / m_duration : 1.0f;
  // Frame times add up with rounding: within a ten-thousandth of the way from the end counts as
  // there, so a 1 s tween at 10 frames per second ends on its tenth frame, not an eleventh.
  constexpr float slack = 1e-4f;
  bool finished;
  if (m_backwards) {
    m_progress -= step;
    finished = m_progress <= slack;
    if (finished) m_progress = 0.0f;
  } else {
    m_progress += step;
    finished = m_progress >= 1.0f - slack;
    if (finished) m_progress = 1.0f;
  }
  Apply();
  if (!finished) return;
  m_playing = false;
  // The callbacks may destroy this component: nothing after them.
  if (m_backwards)
    onRewind.Invoke();
  else
    onComplete.Invoke();
}

void TweenAnimation::Apply() {
  if (!attached()) return;
  RectTransform* rect = RectTransform::Of(node());
  if (!rect) {
    // One error per spell without a rectangle: finding one clears the flag again.
    if (!m_warnedNoRect)
      Log::Error(
          "TweenAnimation on '{}' has no RectTransform to move; add one to the node. The animation moves "
          "nothing until then.",
          node().name());
    m_warnedNoRect = true;
    return;
  }
  m_warnedNoRect = false;
  rect->SetAnchoredPosition(Evaluate());
}

void TweenAnimation::RemapReferences(const ObjectRemap& remap) {
  onComplete.RemapReferences(remap);
  onRewind.RemapReferences(remap);
}

}  // namespace engine
