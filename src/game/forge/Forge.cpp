/*
 * Sells three upgrades through one shared path and switches the building between shop and fight.
 * Each upgrade is described by a small record built on demand; the price and buy steps take that
 * record and read the stored level afresh on every call. The wave and idle handlers swap the two
 * detection zones, the particles and the life bar, and isInWavePhase makes the shop's enter and
 * leave reports do nothing during a fight. Hit spends the life that OnWaveStarting fills.
 */
#include "game/forge/Forge.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Extensions.h"
#include "game/player/PlayerController.h"

namespace {

// 64 bits wide so that std::min in PriceAfter compares two values of one type.
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// Whether the stored level leaves nothing to buy: the last purchase takes it to max − 1.
bool AtMaximum(int stored, int maxLevel) {
  // Widened before the subtraction, so a maxLevel at the int minimum does not overflow. With
  // maxLevel 30, a stored 29 is at the maximum and 28 can still buy once.
  return std::int64_t{stored} >= std::int64_t{maxLevel} - 1;
}

}  // namespace

Forge::Upgrade Forge::DamageUpgrade() {
  // Built anew for each call: currentPrice points into this Forge and card is resolved at this
  // moment, so use the record at once and do not keep it.
  return {.key = Datakeys::DamageLevel,
          .basePrice = baseDamagePrice,
          .maxLevel = maxDamageLevel,
          .currentPrice = &currentDamagePrice,
          .card = damagePriceButton.Get(),
          .name = "baseDamagePrice"};
}
Forge::Upgrade Forge::SizeUpgrade() {
  return {.key = Datakeys::SizeLevel,
          .basePrice = baseSizePrice,
          .maxLevel = maxSizeLevel,
          .currentPrice = &currentSizePrice,
          .card = sizePriceButton.Get(),
          .name = "baseSizePrice"};
}
Forge::Upgrade Forge::SpinSpeedUpgrade() {
  return {.key = Datakeys::SpinSpeedLevel,
          .basePrice = baseSpinSpeedPrice,
          .maxLevel = maxSpinSpeedLevel,
          .currentPrice = &currentSpinSpeedPrice,
          .card = spinSpeedPriceButton.Get(),
          .name = "baseSpinSpeedPrice"};
}

void Forge::OnCreate() {
  if (engine::TweenAnimation* slide = panelInAnimation.Get())
    if (auto* panel = slide->node().GetComponent<engine::RectTransform>())
      panel->SetAnchoredPosition(kPanelHiddenPosition);
  if (Lifebar* bar = lifebar.Get()) bar->Hide();
  if (engine::Collider* zone = enemyDetectionCollider.Get()) zone->SetEnabled(false);
}

void Forge::Start() {
  InitUI();
}

void Forge::InitUI() {
  UpdateDamagePrice();
  UpdateSizePrice();
  UpdateSpinSpeedPrice();
}

int Forge::PriceAfter(const Upgrade& upgrade, int level) {
  std::int64_t base = upgrade.basePrice;
  if (base < 1) {
    engine::Log::WarningOnce(
        "Forge on '{}': {} is {}; a price must be 1 or more, so 1 is used. Set it to 1 or more.",
        node().name(), upgrade.name, upgrade.basePrice);
    base = 1;
  }
  // A base of 20 at stored level 4 costs 20 × 5 = 100. Both callers pass a level of 0 or more, and
  // both factors are at most 2^31, so the product fits in 64 bits before it is capped.
  return static_cast<int>(std::min(base * (std::int64_t{level} + 1), kIntMax));
}

void Forge::UpdatePrice(const Upgrade& upgrade) {
  const int stored = Extensions::Get<int>(upgrade.key);
  // There is no next purchase to price here, so currentPrice keeps its last value.
  if (AtMaximum(stored, upgrade.maxLevel)) {
    if (upgrade.card) upgrade.card->MaxLevelReached(upgrade.maxLevel);
    return;
  }
  const int level = std::max(stored, 0);
  *upgrade.currentPrice = PriceAfter(upgrade, level);
  // With base 10 and a stored level of 2 the card shows level 3 and price 30.
  if (upgrade.card) upgrade.card->UpdateValue(*upgrade.currentPrice, level + 1);
}

void Forge::Buy(const Upgrade& upgrade) {
  // Read now, not from the card: an earlier press in this frame may have changed both.
  const int stored = Extensions::Get<int>(upgrade.key);
  if (AtMaximum(stored, upgrade.maxLevel)) return;
  const int level = std::max(stored, 0);
  const int price = PriceAfter(upgrade, level);
  const int coins = Extensions::Get<int>(Datakeys::CoinsAmount);
  // The price is at least 1, so this also turns away an empty or negative purse and keeps the
  // subtraction below from going under 0.
  if (coins < price) return;
  Extensions::Set<int>(Datakeys::CoinsAmount, coins - price);
  Extensions::Set<int>(upgrade.key, level + 1);
  // Must follow the write of the new level, which it reads back; after the last purchase this is
  // what turns the card to its maxed look.
  UpdatePrice(upgrade);
  if (PlayerController* player = PlayerController::Instance()) player->OnUpgradeBought();
  engine::Haptics::Medium();
}

void Forge::BuyDamageLevel() {
  Buy(DamageUpgrade());
}
void Forge::BuySizeLevel() {
  Buy(SizeUpgrade());
}
void Forge::BuySpinSpeedLevel() {
  Buy(SpinSpeedUpgrade());
}

void Forge::CloseForge() {
  if (engine::TweenAnimation* slide = panelInAnimation.Get()) slide->PlayBackwards();
}

void Forge::OnPlayerEnteredShop() {
  if (isInWavePhase) return;
  if (engine::TweenAnimation* slide = panelInAnimation.Get()) slide->Restart();
}

void Forge::OnPlayerLeftShop() {
  if (isInWavePhase) return;
  if (engine::TweenAnimation* slide = panelInAnimation.Get()) slide->PlayBackwards();
}

void Forge::OnWaveStarting() {
  // First, so that the shop zone's end, reported while it is switched off below, is ignored.
  isInWavePhase = true;
  if (engine::Collider* zone = playerDetectionCollider.Get()) zone->SetEnabled(false);
  if (engine::Collider* zone = enemyDetectionCollider.Get()) zone->SetEnabled(true);
  if (engine::ParticleSystem* particles = forgeSurroundParticles.Get()) particles->Stop();
  // Called directly because OnPlayerLeftShop does nothing once the flag is set, so the panel would
  // otherwise stay open.
  CloseForge();
  // Filled before the bar is set up from it.
  currentLife = totalLife;
  if (Lifebar* bar = lifebar.Get()) {
    // A bar that ran down to 0 in an earlier fight put its node away; this fight shows it again.
    bar->node().SetActive(true);
    bar->Init(nullptr, currentLife);
    bar->Appear();
  }
}

void Forge::OnIdlePhaseStarting() {
  // Cleared before the shop zone comes back on, so an entry reported from then on opens the panel.
  isInWavePhase = false;
  if (engine::Collider* zone = playerDetectionCollider.Get()) zone->SetEnabled(true);
  if (engine::Collider* zone = enemyDetectionCollider.Get()) zone->SetEnabled(false);
  if (engine::ParticleSystem* particles = forgeSurroundParticles.Get()) particles->Play();
  if (Lifebar* bar = lifebar.Get()) bar->Hide();
}

void Forge::Hit(int damages) {
  // Blows after the fatal one end here, which keeps the event to one per fight.
  if (currentLife <= 0) return;
  // From a life of 30, a blow of 50 gives −20, which the clamp raises to 0; from 80 of 100, a blow
  // of −50 gives 130 and ends at 100.
  const std::int64_t life = std::int64_t{currentLife} - damages;
  // A negative blow heals at most to the full life (or keeps a life above it set since).
  currentLife = static_cast<int>(std::clamp<std::int64_t>(life, 0, std::max(totalLife, currentLife)));
  if (currentLife == 0) Extensions::InvokeEvent(EventsKeys::OnPlayerDied);
  if (Lifebar* bar = lifebar.Get()) bar->UpdateValue(currentLife);
}
