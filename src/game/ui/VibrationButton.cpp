/*
 * Keeps the haptics switch, the stored UsingVibrations value and the icon in step. SetVibration,
 * run one frame after Start, carries the stored value to the switch; ToggleVibration flips the
 * switch and then stores the result. SetIcon reads the switch and not the stored value, so
 * SetVibrationsOn has to run before it.
 */
#include "game/ui/VibrationButton.h"

#include <algorithm>
#include <string>

#include "databank/core/DataProvider.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/haptics/Haptics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Sprite.h"
#include "engine/ui/widgets/Button.h"
#include "game/flow/Extensions.h"
#include "game/flow/GameManager.h"

namespace {
// WireClick recognises an existing toggle by this text, so an entry wired in content must carry
// the same label.
constexpr std::string_view kToggleLabel = "VibrationButton.ToggleVibration";

void SetVibrationsOn(bool on) {
  engine::Haptics::SetEnabled(on);
  // The player's stats mirror the switch when they exist; without them the switch still changes.
  if (GameManager::playerStats) GameManager::playerStats->areVibrationsOn = on;
}
}  // namespace

void VibrationButton::Start() {
  StartSequence(SetVibrationNextFrame());
}

engine::Sequence VibrationButton::SetVibrationNextFrame() {
  co_await engine::NextFrame{};
  SetVibration();
}

void VibrationButton::SetVibration() {
  engine::PreferenceStore& prefs = engine::PreferenceStore::Current();
  // Only the marker's presence counts. Later runs skip this block, so a stored choice of off is
  // not turned back on.
  if (!prefs.HasKey(kFirstEverVibrationSet)) {
    prefs.SetInt(kFirstEverVibrationSet, 1);
    Extensions::Set<int>(Datakeys::UsingVibrations, 1);
  }
  int setting = 0;
  if (!ZelvoGames::Internal::DataBank::DataProvider<int>::TryGetValue(ToString(Datakeys::UsingVibrations),
                                                                      setting))
    engine::Log::WarningOnce(
        "VibrationButton on '{}': the data bank holds no 'UsingVibrations', so vibrations start off; "
        "give the scene a game manager (it binds the stored setting)",
        node().name());
  SetVibrationsOn(setting == 1);
  SetIcon();
  WireClick();
}

void VibrationButton::ToggleVibration() {
  // Flips the live switch, not the stored number: a stored 7 started as off, so the first press
  // turns vibrations on and stores 1.
  const bool on = !engine::Haptics::enabled();
  SetVibrationsOn(on);
  SetIcon();
  Extensions::Set<int>(Datakeys::UsingVibrations, on ? 1 : 0);
}

void VibrationButton::SetIcon() {
  engine::Image* shown = image.Get();
  if (!shown) {
    engine::Log::WarningOnce(
        "VibrationButton on '{}': image is not set; point it at the Image showing the icon", node().name());
    return;
  }
  shown->sprite = engine::Haptics::enabled() ? onSprite : offSprite;
}

void VibrationButton::WireClick() {
  auto* button = node().GetComponent<engine::Button>();
  if (!button) {
    engine::Log::ErrorOnce(
        "VibrationButton on '{}': no Button on this node, so it cannot be pressed; add one", node().name());
    return;
  }
  const auto& entries = button->onClick.entries();
  // Target and label must both match, so another object's toggle or a different action on this
  // button does not count as wired.
  const bool wired = std::any_of(entries.begin(), entries.end(), [this](const auto& e) {
    return e.target.Get() == this && e.label == kToggleLabel;
  });
  if (wired) return;
  button->onClick.AddTargeted(
      *this, [](engine::Object& self) { static_cast<VibrationButton&>(self).ToggleVibration(); },
      std::string(kToggleLabel));
}
