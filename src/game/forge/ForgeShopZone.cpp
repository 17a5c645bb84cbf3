/*
 * Tracks the player's colliders inside the shop volume and passes on only the changes between none
 * and some. The two trigger callbacks share the list m_inside, while OnDisabled empties it without
 * telling the Forge.
 */
#include "game/forge/ForgeShopZone.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/forge/Forge.h"

namespace {

Forge* ForgeAbove(const engine::Component& zone) {
  Forge* forge = zone.node().GetComponentInParent<Forge>();
  if (!forge)
    engine::Log::WarningOnce(
        "ForgeShopZone on '{}': no Forge on this node or above it, so the shop cannot open. Put the shop's "
        "volume below the Forge's node.",
        zone.node().name());
  return forge;
}

}  // namespace

void ForgeShopZone::OnTriggerBegin(engine::Collider& other) {
  if (other.node().layer() != kPlayerLayer) return;
  auto& inside = *m_inside;
  // Colliders that no longer exist are dropped first; a dead handle left here would make a real
  // first entry look like a second one, and the panel would stay hidden.
  std::erase_if(inside, [](const auto& h) { return !h; });
  if (std::find(inside.begin(), inside.end(), engine::Handle<engine::Collider>(other)) != inside.end())
    return;
  inside.emplace_back(other);
  if (inside.size() > 1) return;
  if (Forge* forge = ForgeAbove(*this)) forge->OnPlayerEnteredShop();
}

void ForgeShopZone::OnTriggerEnd(engine::Collider& other) {
  auto& inside = *m_inside;
  const auto it = std::find(inside.begin(), inside.end(), engine::Handle<engine::Collider>(other));
  // Ends for colliders that were not listed, such as those of other layers, stop here and cannot
  // report a leave.
  if (it == inside.end()) return;
  inside.erase(it);
  std::erase_if(inside, [](const auto& h) { return !h; });
  if (!inside.empty()) return;
  if (Forge* forge = ForgeAbove(*this)) forge->OnPlayerLeftShop();
}

void ForgeShopZone::OnDisabled() {
  m_inside->clear();
}
