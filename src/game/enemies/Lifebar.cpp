/*
 * Runs a life slider down to each new value as a frame-by-frame sequence and keeps the bar placed
 * above its owner. Init sets the slider's range and the colour thresholds that the sequence reads,
 * so it has to come before UpdateValue. Two handles follow the same sequence: one covers only the
 * moving part, the other the whole run with its closing wait.
 */
#include "game/enemies/Lifebar.h"

#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "game/enemies/Enemy.h"

void Lifebar::Init(engine::Node* owner, int life) {
  // An animation still running towards the old life would drag the fresh bar down to it.
  currentUpdateCoroutine->Stop();
  m_sequence->Stop();
  ownerTransform = owner;
  if (owner) {
    if (const Enemy* enemy = owner->GetComponentInParent<Enemy>()) {
      const bool boss = enemy->IsBoss();
      const float scale = boss ? kBossScale : 1.0f;
      transform().SetLocalScale({scale, scale, scale});
      upPosition = boss ? kBossUpPosition : kUpPosition;
    }
  }
  if (engine::Image* fill = fillImage.Get()) fill->color = engine::Color::White();
  const auto full = static_cast<float>(life);
  if (engine::Slider* s = slider.Get()) {
    s->SetMaxValue(full);
    s->SetValue(full);
  }
  // With a life of 90 the fill turns yellow at 45 and red at 30.
  refLife = full / 3.0f;
  yellowLife = full * 0.5f;
  previousTargetedLife = -1;
  if (shouldHide) Hide();
}

void Lifebar::UpdateValue(int newValue) {
  if (currentUpdateCoroutine->running()) {
    currentUpdateCoroutine->Stop();
    if (engine::Slider* s = slider.Get()) s->SetValue(static_cast<float>(previousTargetedLife));
  }
  m_sequence->Stop();
  previousTargetedLife = newValue;
  *m_sequence = StartSequence(UpdateLifeUI(newValue));
  // The sequence clears this itself when it arrives; until then it is the running animation.
  *currentUpdateCoroutine = *m_sequence;
}

engine::Sequence Lifebar::UpdateLifeUI(int newLife) {
  if (shouldHide) Appear();
  const auto target = static_cast<float>(newLife);
  engine::Slider* s = slider.Get();
  // Going from 100 to 25 gives a step of 1 per frame; a rise gives a negative step, and the same
  // loop climbs.
  const float step = s ? (s->value() - target) / static_cast<float>(kAnimationSteps) : 0.0f;
  for (int i = 0; i < kAnimationSteps; ++i) {
    // Looked up at each step: the slider may have been destroyed while the bar waited.
    s = slider.Get();
    if (!s) co_return;
    s->SetValue(s->value() - step);
    if (engine::Image* fill = fillImage.Get()) {
      // Red is tested first because a value under a third is also under half. Above half the fill
      // keeps the colour it has.
      if (s->value() <= refLife)
        fill->color = kRed;
      else if (s->value() <= yellowLife)
        fill->color = kYellow;
    }
    co_await engine::EndOfFrame{};
  }
  // Repeated float subtraction can end slightly off, so the exact target is written last.
  if ((s = slider.Get())) s->SetValue(target);
  *currentUpdateCoroutine = {};
  co_await engine::WaitSeconds{kHideDelay};
  if (newLife == 0)
    node().SetActive(false);
  else if (shouldHide)
    Hide();
}

void Lifebar::Appear() {
  SetSliderShown(true);
}

void Lifebar::Hide() {
  SetSliderShown(false);
}

void Lifebar::SetSliderShown(bool shown) {
  if (engine::Slider* s = slider.Get()) s->node().SetActive(shown);
}

void Lifebar::PostUpdate() {
  if (const engine::Node* owner = ownerTransform.Get())
    transform().SetPosition(owner->transform().position() + engine::Vec3::Up() * upPosition);
}
