#pragma once
// VibrationButton: the on/off button of haptic feedback. It owns the persisted setting
// UsingVibrations (a data-bank key the game manager's bindings store) and the haptics service's
// global switch, and shows onSprite or offSprite on its image.
//
// One frame after the scene starts (the bindings have their stored values by then) SetVibration
// runs: on the very first run (no "FirstEverVibrationSet" in the preference store) it writes that
// key and turns vibrations on; then the switch follows the setting and ToggleVibration joins the
// click list of the Button on this node, which a press then flips. The setting reads as on only
// when it is exactly 1: anything else a save may hold (an edited file) reads as off, and a missing
// key as off too (said once in the log).
//
// Needs a Button on the same node (said once in the log when there is none; the icon still shows).
// The click list gets the toggle once: a list that already holds this button's toggle (wired in
// content, or by an earlier SetVibration) is left as it is, so one press never toggles twice.
//
// Threading: main thread only.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class VibrationButton : public engine::Component {
  SPINFORGE_COMPONENT(VibrationButton)

 public:
  // The preference key that marks that the first run's default has been set.
  static constexpr std::string_view kFirstEverVibrationSet = "FirstEverVibrationSet";

  // Authored.
  engine::Handle<engine::Sprite> onSprite;
  engine::Handle<engine::Sprite> offSprite;
  engine::Handle<engine::Image> image;

  void Start() override;

  void SetVibration();
  void ToggleVibration();
  void SetIcon();

 private:
  engine::Sequence SetVibrationNextFrame();
  void WireClick();
};
