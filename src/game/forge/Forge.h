#pragma once
// Forge: the building at the centre of the level (Singleton). In the idle phase it is the upgrade
// shop: the player walking into its zone slides the shop panel in, and the three cards sell weapon
// damage, weapon size and spin speed at base × (level + 1), up to a maximum level. In the fight
// phase it is what the enemies strike: its life bar shows, blows count, and the blow that takes
// its life to 0 raises "OnPlayerDied", once per fight.
//
// Wiring expected in content: the cards' buy buttons call BuyDamageLevel, BuySizeLevel and
// BuySpinSpeedLevel; the event "OnWaveStarting" calls OnWaveStarting; the idle phase's start calls
// OnIdlePhaseStarting; a close button may call CloseForge. The shop zone's trigger volume carries
// a ForgeShopZone, which tells this Forge when the player comes and goes (the volume need not be
// on the Forge's node: the enemies' zone must sit on layer 12, and each volume has its own node).
//
// Upgrade levels are the persisted keys DamageLevel, SizeLevel and SpinSpeedLevel, counted from
// 0; a card shows the stored level + 1 and the price of the next purchase, and the last purchase
// takes the level to max − 1 (shown as max). Stored levels come from a save that may be old or
// edited, so they are taken as data: a negative level is priced and shown as 0 (and a purchase
// stores 1), a level at or beyond max − 1 shows the maxed card and sells nothing. Prices are
// worked out in 64 bits and held at the int maximum, so no level or base price wraps a price
// round to zero or below; a base price below 1 is reported and taken as 1. A buy re-reads the
// level and the purse when called, so two presses in one frame (two fingers, two cards) never buy
// past the maximum or spend coins the purse does not hold, and a negative purse buys nothing.
//
// Life: a blow is taken in 64 bits and the life kept within 0..totalLife, so a negative blow
// never heals past the full life and a huge one never wraps.
//
// Threading: main thread only.

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "game/enemies/Lifebar.h"
#include "game/flow/Datakeys.h"
#include "game/forge/ForgeBuyButton.h"
#include "utilities/Singleton.h"

class Forge : public ZelvoGames::Internal::Utilities::Singleton<Forge> {
  SPINFORGE_COMPONENT(Forge)

  // The hidden start of the shop panel's slide, canvas units.
  static constexpr engine::Vec2 kPanelHiddenPosition{0, -300};

  // Authored. Damage.
  int baseDamagePrice = 10;
  int maxDamageLevel = 100;
  engine::Handle<ForgeBuyButton> damagePriceButton;
  // Size.
  int baseSizePrice = 20;
  int maxSizeLevel = 30;
  engine::Handle<ForgeBuyButton> sizePriceButton;
  // Spin speed.
  int baseSpinSpeedPrice = 15;
  int maxSpinSpeedLevel = 30;
  engine::Handle<ForgeBuyButton> spinSpeedPriceButton;

  // Run time: the prices shown (of the next purchase).
  int currentDamagePrice = 0;
  int currentSizePrice = 0;
  int currentSpinSpeedPrice = 0;

  // Authored. UI.
  engine::Handle<engine::TweenAnimation> panelInAnimation;  // the shop panel's slide
  engine::Handle<engine::ParticleSystem> forgeSurroundParticles;

  // Authored. Fight phase.
  int totalLife = 100;
  engine::Handle<Lifebar> lifebar;
  engine::Handle<engine::Collider> playerDetectionCollider;  // the shop zone
  engine::Handle<engine::Collider> enemyDetectionCollider;   // where enemies strike from

  // Run time.
  int currentLife = 0;  // 0 until the first fight: blows before it are ignored
  bool isInWavePhase = false;

  void BuyDamageLevel();
  void BuySizeLevel();
  void BuySpinSpeedLevel();
  void CloseForge();
  void OnWaveStarting();
  void OnIdlePhaseStarting();
  void Hit(int damages);

  // From the shop zone: the player came in / went out (ignored during the fight).
  void OnPlayerEnteredShop();
  void OnPlayerLeftShop();

  // The shop panel at its hidden start, the life bar hidden, the enemies' zone off.
  void OnCreate() override;
  // InitUI.
  void Start() override;

 private:
  // One upgrade's fields, as the price and buy steps see them.
  struct Upgrade {
    Datakeys key;
    int basePrice;
    int maxLevel;
    int* currentPrice;
    ForgeBuyButton* card;
    std::string_view name;  // for messages
  };
  Upgrade DamageUpgrade();
  Upgrade SizeUpgrade();
  Upgrade SpinSpeedUpgrade();

  void InitUI();
  void UpdateDamagePrice() { UpdatePrice(DamageUpgrade()); }
  void UpdateSizePrice() { UpdatePrice(SizeUpgrade()); }
  void UpdateSpinSpeedPrice() { UpdatePrice(SpinSpeedUpgrade()); }
  void UpdatePrice(const Upgrade& upgrade);
  void Buy(const Upgrade& upgrade);
  // The price of the purchase after the stored level `level` (0 .. max − 2), at least 1.
  int PriceAfter(const Upgrade& upgrade, int level);
};
