#pragma once
// ForgeBuyButton: one upgrade's card in the Forge's shop panel. While the upgrade can be bought it
// shows "LEVEL n" and the price of the next purchase on buyPanel; at the maximum, maxedPanel
// replaces buyPanel, the card shows the maximum level and its buttons stop taking presses.
//
//   card.UpdateValue(30, 3);      // "LEVEL 3", "30"
//   card.MaxLevelReached(30);     // "LEVEL 30", maxed
//
// The card shows what it was told last: UpdateValue after MaxLevelReached (a level lowered by a
// reset) brings the buy panel and the buttons back. Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"

class ForgeBuyButton : public engine::Component {
  SPINFORGE_COMPONENT(ForgeBuyButton)

  // Authored.
  engine::Handle<engine::Node> buyPanel;    // shown while the upgrade can be bought
  engine::Handle<engine::Node> maxedPanel;  // shown at the maximum
  engine::Handle<engine::Text> priceText;
  engine::Handle<engine::Text> currentLevelText;
  std::vector<engine::Handle<engine::Button>> buyButtons;

  void UpdateValue(int value, int level);
  void MaxLevelReached(int maxLevel);

  // Hides the maxed panel, unless the card was already told it is maxed.
  void OnCreate() override;
  void RemapReferences(const engine::ObjectRemap& remap) override;

 private:
  void ShowBuyState(bool canBuy);

  bool m_maxed = false;
};
