// The player's hammer striking enemies in the real level: every enemy whose own collider enters its
// trigger is hit for the weapon's damage; five hits within a tenth of a second shake the camera,
// at most once a second; other layers and a dropped hammer strike nothing.
#include "game/camera/CMShake.h"
#include "game/enemies/EnemyFixture.h"
#include "game/player/Weapon.h"

namespace enemy_test {
namespace {

class WeaponStrikeTest : public EnemyFixture {
 protected:
  Weapon& Hammer() { return *PlayerController::Instance()->hammer.Get(); }
  Vec3 HammerAt() { return Hammer().node().transform().position(); }

  // n enemies standing where the hammer is, all in the same frame.
  std::vector<Enemy*> AtTheHammer(int n) {
    std::vector<Enemy*> out;
    const Vec3 at = HammerAt();
    for (int i = 0; i < n; ++i) out.push_back(&Spawn({.at = {at.x, 0, at.z}}));
    return out;
  }
  static bool Shaking() { return CMShake::Instance().currentShakeTimer > 0; }
};

TEST_F(WeaponStrikeTest, AnEnemyTouchingTheHammerIsHitForItsDamageButOtherLayersAreNot) {
  Enemy& struck = *AtTheHammer(1).front();
  Enemy& elsewhere = Spawn({.at = {HammerAt().x, 0, HammerAt().z}});
  elsewhere.node().SetLayer(9);
  Frames(3);
  EXPECT_EQ(struck.currentLife, struck.maxLife - Hammer().damages);
  EXPECT_EQ(elsewhere.currentLife, elsewhere.maxLife) << "an enemy off layer 8 is not struck";
}

TEST_F(WeaponStrikeTest, FiveHitsInATenthOfASecondShakeTheCameraAtMostOnceASecond) {
  // Four, then one more after the window closed: no shake.
  AtTheHammer(4);
  Frames(3);
  EXPECT_FALSE(Shaking());
  EXPECT_EQ(Hammer().recentAmountEnemiesTouched, 4);
  Seconds(0.2);
  EXPECT_EQ(Hammer().recentAmountEnemiesTouched, 0) << "the window closed";
  AtTheHammer(1);
  Frames(3);
  EXPECT_FALSE(Shaking());

  // Five at once: a shake, and the count starts again only after the cool-down.
  Seconds(0.2);
  AtTheHammer(5);
  Frames(2);
  EXPECT_TRUE(Shaking());
  EXPECT_FLOAT_EQ(CMShake::Instance().startingIntensity, Weapon::kShakeIntensity);
  EXPECT_FALSE(Hammer().canScreenShake);
  Seconds(0.3);
  AtTheHammer(1);
  Frames(3);
  EXPECT_EQ(Hammer().recentAmountEnemiesTouched, 0) << "a hit in the cool-down is not counted";
  Seconds(1);
  EXPECT_TRUE(Hammer().canScreenShake);
}

TEST_F(WeaponStrikeTest, ADroppedHammerStrikesNothing) {
  Hammer().Drop();
  Seconds(1.5);  // on the ground
  Enemy& enemy = *AtTheHammer(1).front();
  Frames(3);
  EXPECT_EQ(enemy.currentLife, enemy.maxLife);
}

}  // namespace
}  // namespace enemy_test
