/*
 * Describes the HUD components to the reflection system: the UI manager, the vibration button, the
 * confetti and the level label. Each is declared as a component and then given the string names of
 * its fields and methods. Unlike RegisterPlayerTypes, it opens no module scope and registers no
 * engine library itself, so both must be provided by the caller or the program.
 */
#include "game/ui/HudTypes.h"

#include "engine/reflection/Registration.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Sprite.h"
#include "engine/ui/graphics/Text.h"
#include "game/ui/Confettis.h"
#include "game/ui/LevelLabel.h"
#include "game/ui/UIManager.h"
#include "game/ui/VibrationButton.h"

// Runs inside RegisterGameTypes' module. The handle and list kinds of these fields (texts, images,
// sprites, tweens, particle systems) are registered by their engine libraries, which content
// loading needs registered too (the program registers them all).
void RegisterHudTypes() {
  SPINFORGE_REGISTER_ONCE();
  using namespace engine::reflection;
  using rttr::registration;

  DeclareComponent<UIManager, engine::Component>();
  // timerTimeLeft is the one field here without the Authored mark: it is registered as run-time
  // state, in seconds, while the texts, the slider image and the animations are references for
  // content to fill.
  registration::class_<UIManager>(FullNameOf<UIManager>())
      .property("levelText", &UIManager::levelText)(FieldKind(), Authored())
      .property("nextLevelText", &UIManager::nextLevelText)(FieldKind(), Authored())
      .property("playerCoinsTexts", &UIManager::playerCoinsTexts)(FieldKind(), Authored())
      .property("coinsWonText", &UIManager::coinsWonText)(FieldKind(), Authored())
      .property("waveAmountText", &UIManager::waveAmountText)(FieldKind(), Authored())
      .property("waveTimerText", &UIManager::waveTimerText)(FieldKind(), Authored())
      .property("coinsWonInLevelText", &UIManager::coinsWonInLevelText)(FieldKind(), Authored())
      .property("progressionSlider", &UIManager::progressionSlider)(FieldKind(), Authored(),
                                                                    Help("a Filled image"))
      .property("waveInformationIn", &UIManager::waveInformationIn)(
          FieldKind(), Authored(), Help("the wave panel's slide; its `from` is (0, 400)"))
      .property("winCanvasAnimations", &UIManager::winCanvasAnimations)(FieldKind(), Authored())
      .property("timerTimeLeft", &UIManager::timerTimeLeft)(FieldKind(), Help("seconds"))
      .method("SetLevel", &UIManager::SetLevel)
      .method("SetPlayerCoins", &UIManager::SetPlayerCoins)
      .method("InitWaveInformation", &UIManager::InitWaveInformation)
      .method("HideWaveInformation", &UIManager::HideWaveInformation)
      .method("FillVictoryData", &UIManager::FillVictoryData)
      .method("AnimateEndGameUI", &UIManager::AnimateEndGameUI)
      .method("UpdateCurrentWave", &UIManager::UpdateCurrentWave)
      .method("UpdateProgressionSlider", &UIManager::UpdateProgressionSlider);

  DeclareComponent<VibrationButton, engine::Component>();
  // The two sprites and the image are references for content to set. The three methods are
  // registered by name beside them, so a renamed method needs its string checked against the
  // content that calls it.
  registration::class_<VibrationButton>(FullNameOf<VibrationButton>())
      .property("onSprite", &VibrationButton::onSprite)(FieldKind(), Authored())
      .property("offSprite", &VibrationButton::offSprite)(FieldKind(), Authored())
      .property("image", &VibrationButton::image)(FieldKind(), Authored())
      .method("SetVibration", &VibrationButton::SetVibration)
      .method("ToggleVibration", &VibrationButton::ToggleVibration)
      .method("SetIcon", &VibrationButton::SetIcon);

  DeclareComponent<Confettis, engine::Component>();
  // An empty list is valid: Confettis::Start then collects the systems below the node. OnWinning
  // is registered so that content can wire it to the win event by name; Start and RemapReferences
  // are overrides of the base component and are not listed.
  registration::class_<Confettis>(FullNameOf<Confettis>())
      .property("confettis", &Confettis::confettis)(FieldKind(), Authored(),
                                                    Help("empty: every particle system under the node"))
      .method("OnWinning", &Confettis::OnWinning);

  DeclareComponent<LevelLabel, engine::Component>();
  // Show takes the stored level, counted from 0: called by name with 2 and the default prefix, it
  // writes "LEVEL 3". The subscription that normally calls it is private and not registered.
  registration::class_<LevelLabel>(FullNameOf<LevelLabel>())
      .property("text", &LevelLabel::text)(FieldKind(), Authored())
      .property("prefix", &LevelLabel::prefix)(FieldKind(), Authored(),
                                               Help("written before the level number"))
      .method("Show", &LevelLabel::Show);
}
