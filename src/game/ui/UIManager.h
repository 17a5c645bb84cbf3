#pragma once
// UIManager: the HUD. It shows the purse on every text of playerCoinsTexts, the level numbers, the
// wave panel the wave manager drives (wave counter, countdown to the next wave, kill progress), the
// victory figure, and plays the end-of-level panel's animations.
//
// Wiring in content: InitWaveInformation with the fight's start; HideWaveInformation on
// "OnPlayerWin" and "OnPlayerLose"; FillVictoryData and AnimateEndGameUI on "OnPlayerWin". The wave
// manager calls UpdateCurrentWave after each wave is dropped and UpdateProgressionSlider after each
// counted kill, through Instance().
//
// Purse: one frame after the scene starts (once the data bank's bindings have their stored values)
// it follows CoinsAmount: every text reads the new purse within the frame of the change. A purse
// key that holds no value yet (a scene without the game manager and without a "CoinsAmount" data
// asset) is not an error that may end the frame: the texts keep their authored text, the log says
// once what is missing, and the first value written to the key is shown.
//
// Wave panel: when created the panel waits at anchored position (0, 400), where its slide
// (waveInformationIn, a TweenAnimation whose `from` should be the same point) starts. Anchor the
// panel at the top of the canvas (anchor and pivot y = 1): 400 units above the top edge then hides
// it in portrait (720 × 1280) as in landscape (1280 × 720); anchored at the middle it would show in
// portrait, whose canvas reaches 640 units above its centre.
//
// Countdown: "{minutes}:{seconds:02}" of the seconds left, counting down each second of game time;
// with 10 seconds it reads 0:10 at once, 0:00 after 10 s and is cleared after 11 s. Only the
// minutes component of the time is shown (hours are not: 3 600 s reads 0:00). A new countdown
// stops the running one first, so there is never more than one. A negative time between waves is
// logged and counted as 0.
//
// Text cost: a text is written only when what it shows changes, from a number formatted on the
// stack, so a frame in which nothing changed writes, lays out and allocates nothing here (and a
// second of countdown costs one short text write).
//
// Lifetime: the purse subscription ends in OnDestroyed; the countdown is one of this component's
// sequences and ends with it. Threading: main thread only.

#include <chrono>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Subscription.h"
#include "utilities/Singleton.h"

namespace engine {
class Image;
class Text;
class TweenAnimation;
}  // namespace engine

class UIManager : public ZelvoGames::Internal::Utilities::Singleton<UIManager> {
  SPINFORGE_COMPONENT(UIManager)

 public:
  // The wave panel's anchored position before it first slides in (canvas units).
  static constexpr float kHiddenPanelY = 400;

  // Authored.
  engine::Handle<engine::Text> levelText;      // the current level, counted from 1
  engine::Handle<engine::Text> nextLevelText;  // the level after it
  std::vector<engine::Handle<engine::Text>> playerCoinsTexts;
  engine::Handle<engine::Text> coinsWonText;  // authored text only; the HUD never writes it
  engine::Handle<engine::Text> waveAmountText;
  engine::Handle<engine::Text> waveTimerText;
  engine::Handle<engine::Text> coinsWonInLevelText;
  engine::Handle<engine::Image> progressionSlider;  // a Filled image
  engine::Handle<engine::TweenAnimation> waveInformationIn;
  std::vector<engine::Handle<engine::TweenAnimation>> winCanvasAnimations;

  // Run time.
  int timerTimeLeft = 0;  // whole seconds
  std::chrono::seconds timeLeftSpan{0};
  engine::SequenceHandle timerCoroutine;

  void OnCreate() override;
  void Start() override;
  void OnDestroyed() override;

  // Level texts: level + 1 and level + 2 (level is the 0-based CurrentLevel).
  void SetLevel(int level);
  void SetPlayerCoins(int coins);
  // Empties the progress bar, shows the current level and slides the wave panel in.
  void InitWaveInformation();
  // Slides the wave panel out, from wherever its slide has got to.
  void HideWaveInformation();
  // The victory panel's reward: "+45", "0", "-2". Fails with the data bank's missing-key error
  // when CoinsInLevel holds no value (the level's data assets provide it).
  void FillVictoryData();
  // Restarts every animation of winCanvasAnimations from its start, in list order.
  void AnimateEndGameUI();
  // "Wave {current} / {total}"; unless this is the last wave, a new countdown of timeBetweenWave
  // seconds. On the last wave a running countdown goes on to its end.
  void UpdateCurrentWave(int currentWave, int totalAmountWaves, int timeBetweenWave);
  // Fill = killed / total, clamped to 0..1. With no planned enemy (total 0 or less) nothing is left
  // to kill: the bar reads full.
  void UpdateProgressionSlider(int amountEnemiesKilled, int totalAmountEnemies);

 private:
  engine::Sequence FollowPurseNextFrame();
  engine::Sequence UpdateTimer();
  void UpdateTimerText();
  // The text behind field, or null with a warning (once per HUD and field) naming it.
  engine::Text* Required(const engine::Handle<engine::Text>& field, std::string_view name) const;

  engine::NotCopied<engine::Subscription> m_coins;
};
