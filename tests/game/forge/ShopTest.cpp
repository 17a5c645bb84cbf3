// The Forge's shop, loaded from a content file and driven as a player drives it: walking into the
// shop zone (real trigger contacts) slides the panel in, walking out slides it back, and the
// cards' buy buttons are pressed with touches injected into engine::Input. Stored levels and the
// purse come through the in-memory preference store that the game manager binds.
#include <climits>
#include <ostream>
#include <string>

#include "ShopFixture.h"
#include "databank/core/EventProvider.h"
#include "engine/haptics/Haptics.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/flow/Extensions.h"
#include "support/LogCapture.h"

namespace {

using engine::HapticPulse;
using engine::InputEvent;
using ZelvoGames::Internal::DataBank::EventProvider;

class Shop : public ShopFixture {};

TEST_F(Shop, AFreshInstallShowsLevelOneAtTheBasePricesWithTheShopClosed) {
  Load();
  t.Step();
  for (const auto& [card, price] : {std::pair{"Damage", "10"}, {"Size", "20"}, {"Spin Speed", "15"}}) {
    EXPECT_EQ(LevelText(Card(card)), "LEVEL 1") << card;
    EXPECT_EQ(PriceText(Card(card)), price) << card;
    EXPECT_FALSE(Maxed(Card(card))) << card;
    EXPECT_TRUE(BuyButton(Card(card)).interactable) << card;
  }
  EXPECT_EQ(forge->currentDamagePrice, 10);
  EXPECT_EQ(forge->currentSizePrice, 20);
  EXPECT_EQ(forge->currentSpinSpeedPrice, 15);
  EXPECT_EQ(panel->anchoredPosition(), (engine::Vec2{0, kHiddenY})) << "authored at 20, hidden when created";
  EXPECT_FALSE(forge->enemyDetectionCollider->enabled());
  EXPECT_TRUE(forge->playerDetectionCollider->enabled());
  EXPECT_FALSE(t.world().FindNode("Forge Life Bar")->Find("Bar")->active()) << "life bar hidden";
  EXPECT_TRUE(forge->forgeSurroundParticles->isPlaying());
  EXPECT_EQ(forge->currentLife, 0);
  EXPECT_FALSE(forge->isInWavePhase);
}

TEST_F(Shop, WalkingIntoTheZoneSlidesThePanelInAndWalkingOutSlidesItBack) {
  Load();
  t.Frames(3);
  EXPECT_EQ(PanelY(), kHiddenY);
  player->transform().SetPosition(kInShop);
  t.Frames(6);  // a physics step reports the contact; the slide is under way
  const float early = PanelY();
  EXPECT_GT(early, kHiddenY);
  EXPECT_LT(early, kShownY);
  t.Frames(30);
  EXPECT_EQ(PanelY(), kShownY);

  player->transform().SetPosition(kAway);
  t.Frames(6);
  EXPECT_LT(PanelY(), kShownY);
  EXPECT_GT(PanelY(), kHiddenY);
  t.Frames(30);
  EXPECT_EQ(PanelY(), kHiddenY);
}

TEST_F(Shop, ASecondColliderOfThePlayerNeitherRestartsNorClosesTheSlide) {
  Load();
  t.Frames(3);
  // The zone spans x -4..4. At x = -4.6 only the hammer (0.8 m to the right, radius 0.3) reaches
  // in; at -3 the body (radius 0.5) is in too.
  WalkTo({-4.6f, 0.5f, 0}, 12);
  const float opening = PanelY();
  EXPECT_GT(opening, kHiddenY);
  WalkTo({-3, 0.5f, 0}, 3);
  EXPECT_GT(PanelY(), opening) << "the body coming in does not send the panel back to its start";
  WalkTo({-3, 0.5f, 0}, 30);
  EXPECT_EQ(PanelY(), kShownY);
  WalkTo({-4.6f, 0.5f, 0}, 30);
  EXPECT_EQ(PanelY(), kShownY) << "the body left, the hammer is still in";
  WalkTo(kAway);
  EXPECT_EQ(PanelY(), kHiddenY);
}

TEST_F(Shop, TheCloseButtonSlidesThePanelOutWhileThePlayerStaysInside) {
  Load();
  WalkTo(kInShop);
  ASSERT_EQ(PanelY(), kShownY);
  Tap(*t.world().FindNode("Close Button"));
  t.Frames(30);
  EXPECT_EQ(PanelY(), kHiddenY);
}

struct PurchaseCase {
  const char* name;
  const char* card;
  const char* key;  // the stored level's key
  int storedLevel;  // in the preference store before the scene loads
  int coins;        // the purse when the button is pressed
  int coinsAfter;
  int levelAfter;
  const char* levelText;  // the card after the press
  const char* priceText;
  bool maxed;
  int pulses;  // medium haptic pulses: one per purchase
};
void PrintTo(const PurchaseCase& c, std::ostream* os) {
  *os << c.name;
}

class Purchases : public ShopFixture, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchases, PressingABuyButtonSpendsThePriceStoresTheLevelAndShowsTheNextCard) {
  const PurchaseCase& c = GetParam();
  prefs->SetInt(c.key, c.storedLevel);
  Load();
  WalkTo(kInShop);
  ASSERT_EQ(PanelY(), kShownY);
  Extensions::Set<int>(Datakeys::CoinsAmount, c.coins);
  Tap(BuyButton(Card(c.card)).node());
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), c.coinsAfter);
  EXPECT_EQ(prefs->GetInt(c.key), c.levelAfter) << "stored";
  EXPECT_EQ(LevelText(Card(c.card)), c.levelText);
  if (!c.maxed) {
    EXPECT_EQ(PriceText(Card(c.card)), c.priceText);
  }
  EXPECT_EQ(Maxed(Card(c.card)), c.maxed);
  EXPECT_EQ(BuyButton(Card(c.card)).interactable, !c.maxed);
  EXPECT_EQ(engine::Haptics::Count(HapticPulse::Medium), c.pulses);
}

// Prices: damage 10 × shown level, size 20 ×, spin speed 15 ×; the shown level is stored + 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Purchases,
    ::testing::Values(PurchaseCase{"DamageWith25CoinsAtLevel1", "Damage", "DamageLevel", 1, 25, 5, 2,
                                   "LEVEL 3", "30", false, 1},
                      PurchaseCase{"DamageWith19CoinsAtPrice20", "Damage", "DamageLevel", 1, 19, 19, 1,
                                   "LEVEL 2", "20", false, 0},
                      PurchaseCase{"SpinSpeedOnAFreshInstall", "Spin Speed", "SpinSpeedLevel", 0, 15, 0, 1,
                                   "LEVEL 2", "30", false, 1},
                      // 28 → 29, the last purchase (580): the card shows the maximum, 30.
                      PurchaseCase{"SizeAtLevel28BuysTheLastLevel", "Size", "SizeLevel", 28, 1000, 420, 29,
                                   "LEVEL 30", "", true, 1},
                      PurchaseCase{"ANegativePurseBuysNothing", "Damage", "DamageLevel", 0, -40, -40, 0,
                                   "LEVEL 1", "10", false, 0},
                      // An edited save: priced and shown as level 0, and the purchase stores 1.
                      PurchaseCase{"ANegativeStoredLevelIsPricedAsZero", "Damage", "DamageLevel", -7, 10, 0,
                                   1, "LEVEL 2", "20", false, 1},
                      PurchaseCase{"AStoredLevelBeyondTheMaximumShowsTheMaxedCardAndSellsNothing", "Size",
                                   "SizeLevel", 57, 1000, 1000, 57, "LEVEL 30", "", true, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(Shop, TwoFingersReleasingOnTwoCardsInOneFrameNeverSpendCoinsThePurseDoesNotHold) {
  Load();
  WalkTo(kInShop);
  Extensions::Set<int>(Datakeys::CoinsAmount, 25);  // damage 10 and size 20: one of them
  const engine::Vec2 damage = CentreOf(BuyButton(Card("Damage")).node());
  const engine::Vec2 size = CentreOf(BuyButton(Card("Size")).node());
  Touch(InputEvent::Type::PointerDown, damage, 0);
  Touch(InputEvent::Type::PointerDown, size, 1);
  t.Step();
  Touch(InputEvent::Type::PointerUp, damage, 0);
  Touch(InputEvent::Type::PointerUp, size, 1);
  t.Step();
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 15) << "the first release buys, the second cannot";
  EXPECT_EQ(prefs->GetInt("DamageLevel"), 1);
  EXPECT_EQ(prefs->GetInt("SizeLevel"), 0);
  EXPECT_EQ(engine::Haptics::Count(HapticPulse::Medium), 1);
}

TEST_F(Shop, TwoPressesOfTheLastPurchaseInOneFrameBuyItOnce) {
  prefs->SetInt("SizeLevel", 28);
  Load();
  WalkTo(kInShop);
  Extensions::Set<int>(Datakeys::CoinsAmount, 5000);
  const engine::Vec2 size = CentreOf(BuyButton(Card("Size")).node());
  Touch(InputEvent::Type::PointerDown, size, 0);
  Touch(InputEvent::Type::PointerDown, size, 1);
  t.Step();
  Touch(InputEvent::Type::PointerUp, size, 0);
  Touch(InputEvent::Type::PointerUp, size, 1);
  t.Step();
  EXPECT_EQ(prefs->GetInt("SizeLevel"), 29);
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 5000 - 580);
  // The operation itself refuses at the maximum, whatever calls it and whether or not its buttons
  // still take presses.
  forge->BuySizeLevel();
  forge->BuySizeLevel();
  EXPECT_EQ(prefs->GetInt("SizeLevel"), 29);
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 5000 - 580);
  EXPECT_EQ(engine::Haptics::Count(HapticPulse::Medium), 1);
}

TEST_F(Shop, APriceBeyondTheIntRangeIsHeldAtItsMaximumInsteadOfWrapping) {
  // 10 × (1 000 000 000 + 1) = 10 000 000 010 wraps in 32 bits to 1 410 065 418, which this purse
  // could pay; held at 2 147 483 647 it cannot.
  prefs->SetInt("DamageLevel", 1'000'000'000);
  Load();
  forge->maxDamageLevel = INT_MAX;
  forge->baseSpinSpeedPrice = -5;  // taken as 1
  testing_support::LogCapture log;
  WalkTo(kInShop);
  EXPECT_EQ(PriceText(Card("Damage")), "2147483647");
  EXPECT_EQ(LevelText(Card("Damage")), "LEVEL 1000000001");
  EXPECT_EQ(PriceText(Card("Spin Speed")), "1");
  EXPECT_NE(log.All().find("baseSpinSpeedPrice is -5"), std::string::npos) << log.All();
  Extensions::Set<int>(Datakeys::CoinsAmount, INT_MAX - 1);
  Tap(BuyButton(Card("Damage")).node());
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), INT_MAX - 1);
  EXPECT_EQ(prefs->GetInt("DamageLevel"), 1'000'000'000);
  Extensions::Set<int>(Datakeys::CoinsAmount, INT_MAX);
  Tap(BuyButton(Card("Damage")).node());
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 0);
  EXPECT_EQ(prefs->GetInt("DamageLevel"), 1'000'000'001);
}

TEST_F(Shop, TheFightPhaseClosesTheShopAndIgnoresThePlayerUntilTheIdlePhase) {
  Load();
  WalkTo(kInShop);
  ASSERT_EQ(PanelY(), kShownY);
  EventProvider<>::Invoke("OnWaveStarting");
  EXPECT_TRUE(forge->isInWavePhase);
  EXPECT_FALSE(forge->playerDetectionCollider->enabled());
  EXPECT_TRUE(forge->enemyDetectionCollider->enabled());
  EXPECT_FALSE(forge->forgeSurroundParticles->isEmitting());
  EXPECT_EQ(forge->currentLife, 100);
  auto* bar = t.world().FindNode("Forge Life Bar");
  EXPECT_TRUE(bar->Find("Bar")->active()) << "the life bar shows";
  EXPECT_EQ(bar->Find("Bar")->GetComponent<engine::Slider>()->value(), 100);
  t.Frames(30);
  EXPECT_EQ(PanelY(), kHiddenY) << "closed";

  WalkTo(kAway);
  WalkTo(kInShop);
  EXPECT_EQ(PanelY(), kHiddenY) << "the player entering during the fight does not open the shop";

  EventProvider<>::Invoke("IdlePhaseStarting");
  EXPECT_FALSE(forge->isInWavePhase);
  EXPECT_FALSE(forge->enemyDetectionCollider->enabled());
  EXPECT_TRUE(forge->forgeSurroundParticles->isPlaying());
  EXPECT_FALSE(bar->Find("Bar")->active());
  t.Frames(36);
  EXPECT_EQ(PanelY(), kShownY) << "the zone is back and the player stands in it";
}

}  // namespace
