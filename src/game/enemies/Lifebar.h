#pragma once
// Lifebar: a life shown as a slider that runs down to each new value in 75 steps, one per frame,
// turning yellow at half the life it was given and red at a third. An enemy's bar (a pooled
// copy) follows the enemy, upPosition metres above it, and goes back to the pool when the life
// reaches 0; the Forge's bar stands still (no owner).
//
//   bar.Init(&enemy.hips(), maxLife);   // or Init(nullptr, life) for a bar that does not follow
//   bar.UpdateValue(currentLife);       // after each blow
//
// Parts: the component sits on the bar's root node, which Init scales and which is placed above
// the owner; `slider` is on a node below it, the one Appear and Hide switch on and off (so the
// animation, which belongs to the root, keeps running while the slider is hidden). A pooled bar
// is a plain root carrying this component with a WorldSpace canvas below it (Canvas.h): the
// root's scale then sizes the whole panel.
//
// Animation: UpdateValue starts it from the slider's value towards the new one; a second
// UpdateValue while it runs snaps the slider to the value the first was heading for, then animates
// on from there. Once it arrives it waits 0.25 s, then hides the slider (shouldHide) or, at 0,
// deactivates the root. A new UpdateValue during that wait cancels it, so a finished animation
// never hides or pools a bar that is animating again.
//
// Owner: followed in PostUpdate, after the owner's animation moved it this frame. A bar whose
// owner is destroyed stays where it was and stops following. Units: metres, slider units (life).
// Threading: main thread only.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/widgets/Slider.h"

class Lifebar : public engine::Component {
  SPINFORGE_COMPONENT(Lifebar)

  static constexpr int kAnimationSteps = 75;
  static constexpr float kHideDelay = 0.25f;  // seconds after arriving
  static constexpr float kBossScale = 4.0f;
  static constexpr float kBossUpPosition = 6.0f;  // metres
  static constexpr float kUpPosition = 2.25f;     // metres
  static constexpr engine::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
  static constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

  // Authored.
  engine::Handle<engine::Slider> slider;
  engine::Handle<engine::Image> fillImage;  // the slider's fill, recoloured by level
  bool shouldHide = true;                   // show the slider only while it animates

  // Run time.
  engine::Handle<engine::Node> ownerTransform;  // what the bar follows; none for the Forge
  float refLife = 0;                            // red at or below: life / 3
  float yellowLife = 0;                         // yellow at or below: life / 2
  int previousTargetedLife = -1;                // the last value asked for
  // The running animation, until it arrives. Not copied: a copy's animation is its own.
  engine::NotCopied<engine::SequenceHandle> currentUpdateCoroutine;
  float upPosition = kUpPosition;  // metres above the owner

  // Starts the bar over at full `life`, white, following owner (none: standing still), ending an
  // animation still running from before. An owner that is, or belongs to, an enemy (the enemy
  // passes its hips) sizes the bar: 4 times and 6 m up for a boss, 1 and 2.25 m for the others.
  void Init(engine::Node* owner, int life);
  void UpdateValue(int newValue);
  void Appear();
  void Hide();

  void PostUpdate() override;

 private:
  engine::Sequence UpdateLifeUI(int newLife);
  void SetSliderShown(bool shown);

  // The whole animation including its wait, which currentUpdateCoroutine no longer covers.
  engine::NotCopied<engine::SequenceHandle> m_sequence;
};
