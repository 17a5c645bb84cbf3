#pragma once
// TweenAnimation: slides the anchored position of its node's RectTransform from `from` to `to`
// over `duration` seconds, shaped by `ease`, after `delay` seconds. Panels that slide in and out
// use one each: Restart when they should come in, PlayBackwards when they should go.
//
// Play state: a position along the tween (0 at `from`, 1 at `to`), a direction and whether it is
// moving. While it moves it writes the anchored position every frame (in Update); stopped, it
// writes nothing, so other code may place the rectangle.
//   Restart        to the start (writes `from` at once), then forwards after `delay`.
//   PlayForward    forwards from where it is, at once (no delay); nothing when at the end.
//   PlayBackwards  backwards from where it is, at once, taking as long as it took to get there;
//                  nothing when at the start (a panel never shown is not "closed" again).
//   Pause / Play   stop where it is / go on in the same direction (a pending delay goes on too).
//   Rewind         to the start, stopped, without callbacks.
// onComplete runs each time a play reaches `to` going forwards, onRewind each time one reaches
// `from` going backwards: once per finished play, never for a play that was stopped or turned.
// Both run inside Update and may destroy this component or its node.
//
//   panel.Restart();        // jumps to `from` now: set from/to first, not after
//   panel.PlayBackwards();  // from wherever the slide-in has got to
//
// Units: canvas units (positions), seconds (duration, delay; >= 0). Time: scaled frame time, or
// the unscaled one with ignoreTimeScale (menus that work while the game is paused). A duration
// of 0 jumps to the end on the next frame. autoplay restarts it when the component starts.
// Bad data: a node without a RectTransform logs once and the tween moves nothing; a negative or
// non-number duration or delay logs and counts as 0.
//
// Threading: main thread only. Copies (Instantiate) keep the play state and the callbacks, with
// targets inside the copied tree remapped to the copy.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/tween/Easing.h"

namespace engine {

class TweenAnimation final : public Component {
  SPINFORGE_COMPONENT_FULL(TweenAnimation, "Engine.TweenAnimation")

 public:
  Vec2 from;
  Vec2 to;
  Ease ease = Ease::OutQuad;
  bool ignoreTimeScale = false;
  bool autoplay = false;
  CallbackList<> onComplete;
  CallbackList<> onRewind;

  float duration() const { return m_duration; }
  void SetDuration(float seconds);
  float delay() const { return m_delay; }
  void SetDelay(float seconds);

  void Restart();
  void PlayForward();
  void PlayBackwards();
  void Play();
  void Pause();
  void Rewind();

  bool isPlaying() const { return m_playing; }
  bool isBackwards() const { return m_backwards; }
  // 0 at `from` .. 1 at `to`, in time (before easing).
  float progress() const { return m_progress; }
  // The anchored position for the current progress.
  Vec2 Evaluate() const;

  void Start() override;
  void Update() override;
  void RemapReferences(const ObjectRemap& remap) override;

 private:
  void Apply();
  float ValidSeconds(float seconds, const char* what) const;

  float m_duration = 0.5f;
  float m_delay = 0.0f;
  float m_progress = 0.0f;
  float m_delayLeft = 0.0f;
  bool m_playing = false;
  bool m_backwards = false;
  bool m_warnedNoRect = false;
};

}  // namespace engine
