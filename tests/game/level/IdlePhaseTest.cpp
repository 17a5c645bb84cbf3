// The idle phase of the real level, played as a person plays it: a finger on the screen steers the
// player, walking into the Forge's zone slides the shop in, taps on its buttons buy upgrades, and
// the hammer, the whirlwind and the HUD follow. Everything goes in through engine::Input.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "databank/core/DataProvider.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/LevelFixture.h"
#include "game/flow/Extensions.h"
#include "game/forge/Forge.h"
#include "game/player/PlayerController.h"
#include "game/player/Weapon.h"
#include "game/player/Whirlwind.h"
#include "input/JoystickData.h"
#include "support/CaseName.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using ZelvoGames::Internal::DataBank::DataProvider;
using ZelvoGames::Internal::VirtualInput::JoystickInput;

// The picture is 1280×720 and the HUD canvas scales by 1 there: the joystick's radius of 80 UI
// units is 80 pixels, and the screen's centre is where a thumb goes down.
constexpr Vec2 kCentre{640, 360};
constexpr float kRadius = 80;

class IdlePhase : public LevelFixture {
 protected:
  PlayerController& Player() {
    PlayerController* p = PlayerController::Instance();
    EXPECT_NE(p, nullptr);
    return *p;
  }
  Vec3 PlayerAt() { return Player().node().transform().position(); }
  // The first active node of that name; a missing one ends the case (nothing to look at).
  engine::Node& Named(std::string_view name) {
    engine::Node* n = t.world().FindNode(name);
    if (!n) throw std::runtime_error("the level has no active node named " + std::string(name));
    return *n;
  }
  float ShopY() { return Named("Shop Panel").GetComponent<engine::RectTransform>()->anchoredPosition().y; }
  std::string TextOf(engine::Node& card, std::string_view path) {
    return card.Find(path)->GetComponent<engine::Text>()->text;
  }

  // A thumb down at the centre, pushed direction × radius, held for the frames, then lifted.
  void Steer(Vec2 direction, int frames) {
    Press(kCentre);
    Frames(1);
    Move(kCentre + direction * kRadius);
    Frames(frames);
    Release(kCentre + direction * kRadius);
    Frames(1);
  }
  void WalkIntoTheShop() {
    Steer({0, 1}, 60);  // up the screen, towards the Forge, for a second
    Frames(30);         // the slide takes 0.35 s
    ASSERT_NEAR(ShopY(), 24, 0.5) << "the shop is open; the player stands at " << PlayerAt().ToString();
  }
  // A kinematic ball of 0.5 m on layer, offset from the player.
  engine::Node& BodyNearThePlayer(int layer, Vec3 offset) {
    engine::Node& body = t.world().CreateNode("Body");
    body.SetLayer(layer);
    body.transform().SetPosition(PlayerAt() + offset);
    body.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    body.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    return body;
  }
  JoystickInput Stick() {
    JoystickInput j;
    DataProvider<JoystickInput>::TryGetValue("JoystickData", j);
    return j;
  }
};

TEST_F(IdlePhase, TheLevelStartsWithThePlayerByTheForgeTheShopHiddenAndTheHudShowingTheSave) {
  prefs->SetInt("CoinsAmount", 120);
  prefs->SetInt("CurrentLevel", 4);
  Load();
  Frames(3);
  EXPECT_NEAR((PlayerAt() - Vec3{0, 0, -10}).Length(), 0, 0.05f) << PlayerAt().ToString();
  EXPECT_FLOAT_EQ(ShopY(), -300);
  EXPECT_EQ(Named("Coins Text").GetComponent<engine::Text>()->text, "120");
  EXPECT_EQ(Named("Level Banner Text").GetComponent<engine::Text>()->text, "LEVEL 5");
  EXPECT_EQ(TextOf(Named("Damage Card"), "Level"), "LEVEL 1");
  EXPECT_EQ(TextOf(Named("Damage Card"), "Buy/Price"), "10");
  EXPECT_EQ(TextOf(Named("Size Card"), "Buy/Price"), "20");
  EXPECT_EQ(TextOf(Named("Spin Speed Card"), "Buy/Price"), "15");
}

TEST_F(IdlePhase, AThumbMovesThePlayerInTheSameFrameAsTheJoystickValueItWrites) {
  Load();
  Frames(2);
  Press(kCentre);
  Frames(1);
  const Vec3 before = PlayerAt();
  Move(kCentre + Vec2{0, kRadius});
  Frames(1);
  // The touch area runs before the player: this frame's value is what moved it this frame. The
  // step is speed × |j| × j × dt (speed 8 m/s, dt 1/60 s); damping 0.2 lets j reach 0.8 at once.
  const JoystickInput j = Stick();
  EXPECT_NEAR(j.joystick.y, 0.8f, 1e-4f);
  const float expected = 8.0f * j.joystick.Length() * j.joystick.y / 60.0f;
  EXPECT_NEAR(PlayerAt().z - before.z, expected, 1e-4f) << "a frame of lag would move it by 0";
  Release(kCentre + Vec2{0, kRadius});
  Frames(1);
}

TEST_F(IdlePhase, WalkingIntoTheForgesZoneSlidesTheShopInAndWalkingOutSlidesItAway) {
  Load();
  Frames(2);
  WalkIntoTheShop();
  EXPECT_GT(PlayerAt().z, -5.5f) << "inside the 10 m zone round the Forge";
  EXPECT_LT(PlayerAt().z, 0.0f) << "the smithy's walls stop the player";
  Steer({0, -1}, 75);  // back down the screen, out of the zone
  Frames(30);
  EXPECT_LT(PlayerAt().z, -5.5f);
  EXPECT_FLOAT_EQ(ShopY(), -300) << "slid back out";
}

struct Purchase {
  const char* name;
  const char* card;
  const char* key;
  int coins, storedLevel;
  // after the tap
  int coinsAfter, storedAfter;
  const char* levelText;
  const char* priceText;
};

class ShopPurchases : public IdlePhase, public ::testing::WithParamInterface<Purchase> {};

TEST_P(ShopPurchases, ATapOnACardsBuyButtonSpendsThePriceStoresTheLevelAndShowsTheNext) {
  const Purchase& c = GetParam();
  prefs->SetInt("CoinsAmount", c.coins);
  prefs->SetInt(c.key, c.storedLevel);
  Load();
  Frames(2);
  WalkIntoTheShop();
  engine::Node& card = Named(c.card);
  TapOn(*card.Find("Buy/Buy Button"));
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), c.coinsAfter);
  EXPECT_EQ(prefs->GetInt(c.key, -1), c.storedAfter);
  EXPECT_EQ(TextOf(card, "Level"), c.levelText);
  EXPECT_EQ(TextOf(card, "Buy/Price"), c.priceText);
  EXPECT_EQ(Named("Coins Text").GetComponent<engine::Text>()->text, std::to_string(c.coinsAfter));
}

// Prices are base × shown level: damage 10, size 20, spin speed 15 per level; a stored level k is
// shown as k + 1 and priced base × (k + 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopPurchases,
    ::testing::Values(
        // 25 coins, damage level 1: price 20, leaves 5, stored 2, shows level 3 at 30.
        Purchase{"enough for damage", "Damage Card", "DamageLevel", 25, 1, 5, 2, "LEVEL 3", "30"},
        // 19 coins against size's 20 at level 0: nothing happens.
        Purchase{"too few for size", "Size Card", "SizeLevel", 19, 0, 19, 0, "LEVEL 1", "20"},
        // Spin speed from a fresh save: 15 of 15.
        Purchase{"exactly enough for spin speed", "Spin Speed Card", "SpinSpeedLevel", 15, 0, 0, 1, "LEVEL 2",
                 "30"}),
    testing_support::NamedBy<&Purchase::name>());

TEST_F(IdlePhase, TheLastSizePurchaseShowsTheMaxedCardAndItsButtonNoLongerBuys) {
  // Size stops at 30: stored 28 shows level 29 at 580; buying stores 29, shown as 30, maxed.
  prefs->SetInt("CoinsAmount", 1000);
  prefs->SetInt("SizeLevel", 28);
  Load();
  Frames(2);
  WalkIntoTheShop();
  engine::Node& card = Named("Size Card");
  EXPECT_EQ(TextOf(card, "Buy/Price"), "580");
  TapOn(*card.Find("Buy/Buy Button"));
  EXPECT_EQ(prefs->GetInt("SizeLevel"), 29);
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 420);
  EXPECT_EQ(TextOf(card, "Level"), "LEVEL 30");
  EXPECT_FALSE(card.Find("Buy")->active());
  EXPECT_TRUE(card.Find("Maxed")->active());
  EXPECT_FALSE(card.Find("Buy/Buy Button")->GetComponent<engine::Button>()->interactable);
  TapOn(*card.Find("Maxed"));  // where the button was
  EXPECT_EQ(prefs->GetInt("SizeLevel"), 29);
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 420);
}

TEST_F(IdlePhase, TheHammerTheWhirlwindAndTheSpinFollowTheStoredUpgradesAndAPurchase) {
  prefs->SetInt("CoinsAmount", 500);
  prefs->SetInt("SizeLevel", 4);
  prefs->SetInt("SpinSpeedLevel", 3);
  prefs->SetInt("DamageLevel", 2);
  Load();
  Frames(2);
  Weapon& hammer = *Player().hammer.Get();
  // Size 1 + 0.05 × 4 = 1.2 of the authored scale 1; damage 1 + 2; spin 500 + 20 × 3.
  EXPECT_NEAR(hammer.node().transform().localScale().x, 1.2f, 1e-5f);
  EXPECT_EQ(hammer.damages, 3);
  EXPECT_FLOAT_EQ(Player().spinSpeed, 560);
  Whirlwind* whirl = t.world().FindFirstActive<Whirlwind>();
  ASSERT_NE(whirl, nullptr);
  // Start size 6 + 0.2 × (4 − 1); simulation speed 1.5 + 0.1 × (3 − 1).
  EXPECT_NEAR(whirl->MainParticle()->startSize, 6.6f, 1e-5f);
  EXPECT_NEAR(whirl->MainParticle()->simulationSpeed, 1.7f, 1e-5f);

  WalkIntoTheShop();
  TapOn(*Named("Size Card").Find("Buy/Buy Button"));  // 20 × 5 = 100
  EXPECT_EQ(prefs->GetInt("SizeLevel"), 5);
  EXPECT_NEAR(hammer.node().transform().localScale().x, 1.25f, 1e-5f);
  EXPECT_NEAR(whirl->MainParticle()->startSize, 6.8f, 1e-5f);
  engine::Node* puff = t.world().FindNode("Upgrade");
  ASSERT_NE(puff, nullptr) << "the upgrade effect plays at the player's feet";
  EXPECT_NEAR(puff->transform().position().x, PlayerAt().x, 1e-4f);
  EXPECT_NEAR(puff->transform().position().y, 0.05f, 1e-4f);
}

TEST_F(IdlePhase, AnEnemyWithinTenMetresMakesThePlayerSpinUntilAboutASecondAfterItHasGone) {
  Load();
  Frames(2);
  // A stand-in enemy: a body on layer 8, the layer the player's check sweeps.
  engine::Node& enemy = BodyNearThePlayer(8, {3, 0, 4});
  Frames(15);  // a check every 0.2 s
  EXPECT_TRUE(Player().isSpinning);
  EXPECT_TRUE(Player().hammer->isRotating);
  EXPECT_TRUE(t.world().FindFirstActive<Whirlwind>()->MainParticle()->isPlaying());
  // Spinning, the stick still moves the player but no longer turns it: the spin does.
  const float heading = Player().node().transform().eulerAngles().y;
  Frames(6);
  EXPECT_NE(Player().node().transform().eulerAngles().y, heading);

  t.world().Destroy(enemy);
  Frames(50);  // four empty checks: still spinning
  EXPECT_TRUE(Player().isSpinning);
  Frames(20);  // the fifth
  EXPECT_FALSE(Player().isSpinning);
  EXPECT_FALSE(Player().hammer->isRotating);
}

TEST_F(IdlePhase, ABodyOnAnotherLayerNearThePlayerDoesNotMakeItSpin) {
  Load();
  Frames(2);
  BodyNearThePlayer(10, {2, 0, 0});  // a dead enemy's layer
  Frames(30);
  EXPECT_FALSE(Player().isSpinning);
}

TEST_F(IdlePhase, WalkingOverACoinPutsItInThePurseOnce) {
  prefs->SetInt("CoinsAmount", 40);
  Load();
  Frames(2);
  // Coin 1 lies at (4.5, -7.5), 4.5 m right of and 2.5 m up the screen from the player.
  Steer(Vec2{4.5f, 2.5f}.Normalized(), 50);
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 41);
  EXPECT_EQ(t.world().FindNode("Coin 1"), nullptr);
  EXPECT_EQ(Named("Coins Text").GetComponent<engine::Text>()->text, "41");
}

struct Picture {
  const char* name;
  int width, height;
};

class OnEveryScreen : public IdlePhase, public ::testing::WithParamInterface<Picture> {
 protected:
  // The element's box on screen: lower-left and upper-right corners, pixels.
  std::pair<Vec2, Vec2> Box(std::string_view name) {
    const auto c = Named(name).GetComponent<engine::RectTransform>()->worldCorners();
    return {{c[0].x, c[0].y}, {c[2].x, c[2].y}};
  }
  void ExpectOnScreen(std::string_view name) {
    const auto [low, high] = Box(name);
    const Picture& p = GetParam();
    EXPECT_TRUE(low.x >= 0 && low.y >= 0 && high.x <= p.width && high.y <= p.height)
        << name << " spans " << low.ToString() << " to " << high.ToString();
  }
};

TEST_P(OnEveryScreen, TheHudsTopRowAndTheOpenShopFitTheScreenWithoutOverlapping) {
  Load(GetParam().width, GetParam().height);
  Frames(2);
  for (const char* name : {"Vibration Button", "Level Banner", "Purse"}) ExpectOnScreen(name);
  const auto vibration = Box("Vibration Button"), level = Box("Level Banner"), purse = Box("Purse");
  EXPECT_LT(vibration.second.x, level.first.x) << "the switch is left of the level";
  EXPECT_LT(level.second.x, purse.first.x) << "the level is left of the purse";
  WalkIntoTheShop();
  for (const char* name : {"Shop Panel", "Damage Card", "Size Card", "Spin Speed Card"}) ExpectOnScreen(name);
  // The player's middle, a metre up, on screen.
  const Vec3 player = engine::Camera::main()->WorldToScreenPoint(PlayerAt() + Vec3{0, 1, 0});
  EXPECT_GT(player.y, Box("Shop Panel").second.y) << "the player stands above the open shop";
}

INSTANTIATE_TEST_SUITE_P(Cases, OnEveryScreen,
                         ::testing::Values(Picture{"landscape 1280 by 720", 1280, 720},
                                           Picture{"portrait 720 by 1280", 720, 1280}),
                         testing_support::NamedBy<&Picture::name>());

}  // namespace
