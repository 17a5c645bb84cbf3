#pragma once
// ForgeShopZone: the relay on the node of the Forge's shop volume (a trigger collider). The
// physics world tells only the components on a collider's own node of its contacts, and the
// volume sits on a node of its own below the Forge, so this component passes the player's comings
// and goings on to the Forge above it (Forge::OnPlayerEnteredShop / OnPlayerLeftShop).
//
// The player is every collider on layer 7 (its body, its weapon): the Forge hears "entered" when
// the first of them comes in and "left" when the last goes, so a second collider of the player
// coming in does not slide the panel in again from its start, and one leaving while another stays
// does not close the shop. The count starts over when the zone is switched off or deactivated.
//
// A zone with no Forge above it reports that once and does nothing. Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

class ForgeShopZone : public engine::Component {
  SPINFORGE_COMPONENT(ForgeShopZone)

  static constexpr int kPlayerLayer = 7;

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
  void OnDisabled() override;

 private:
  // The player's colliders inside the zone now.
  engine::NotCopied<std::vector<engine::Handle<engine::Collider>>> m_inside;
};
