// The player as content authors it (fixtures/player: the level's player blocks): the hammer hung in
// the hand, the win and lose events wired to the player, the hammer dropped on a loss, purchases
// after scene reloads, and the upgrade effect from the world pool.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "artkit/ArtKitTypes.h"
#include "artkit/Character.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/content/SceneList.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/RenderingTypes.h"
#include "game/GameFixture.h"
#include "game/flow/Extensions.h"
#include "game/player/PlayerController.h"
#include "game/player/Weapon.h"
#include "game/player/Whirlwind.h"
#include "input/JoystickData.h"

namespace {

using engine::Node;
using engine::Vec3;
using ZelvoGames::Internal::DataBank::EventProvider;
using ZelvoGames::Internal::VirtualInput::JoystickData;
using ZelvoGames::Internal::VirtualInput::JoystickInput;

// Runs the authored scene rather than a hand-built player. A test calls Use() first, and the raw
// pointers below then refer to objects of the loaded scene, so they must be looked up again
// whenever it is loaded anew.
class PlayerScene : public GameFixture {
 protected:
  void Use() {
    engine::RegisterRenderingTypes();
    engine::RegisterAnimationTypes();
    artkit::RegisterArtKitTypes();
    // The component types above are registered before the scene list is read and the first scene
    // starts, because the scene is built from them.
    engine::Resources::SetContentRoot(std::string(SPINFORGE_TEST_FIXTURES_DIR) +
                                      "/../player/fixtures/player");
    auto errors = engine::content::SceneList::Register(t.engine.scenes());
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    // A fatal assertion leaves only Use(), not the test that called it, so after a failed start
    // the pointers stay null.
    ASSERT_TRUE(t.engine.Start(0));
    Find();
    // The joystick is made by the fixture rather than loaded as content, so its enabling call is
    // made by hand as well.
    joystick->OnEnabled();
  }
  // The scene's objects; again after each load.
  void Find() {
    player = t.world().FindFirstActive<PlayerController>();
    ASSERT_NE(player, nullptr);
    weapon = player->hammer.Get();
    ASSERT_NE(weapon, nullptr);
    whirlwind = t.world().FindFirstActive<Whirlwind>();
    ASSERT_NE(whirlwind, nullptr);
    // The joystick's asset type comes with the touch areas; until then the test hands it over.
    player->joystickData = joystick.get();
  }
  // Steps one frame after the load and only then looks the objects up. Pointers a test copied
  // before this call belong to the old scene.
  void Reload() {
    t.engine.scenes().LoadScene(0);  // as the end-of-level panel does
    t.Step();
    Find();
  }
  // Writes to the data bank under the joystick's key, where the player picks it up. The value
  // stays until the next call, so one call steers any number of frames.
  void SetJoystick(engine::Vec2 deflection) {
    JoystickInput input;
    input.joystick = deflection;
    ZelvoGames::Internal::DataBank::DataProvider<JoystickInput>::SetValue(joystick->Key(), input);
  }
  // Only what the enemy check looks for: a collider on layer 8, with no enemy behaviour. Being
  // kinematic, it neither falls nor is pushed, so it stays exactly where the test puts it. With
  // its radius of 0.5 it touches the 10 m check sphere up to 10.5 m from the centre.
  Node& Enemy(Vec3 position) {
    Node& n = t.world().CreateNode("Enemy");
    n.SetLayer(8);
    n.transform().SetPosition(position);
    n.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    n.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    return n;
  }
  // The event is named after the data key. Comparing the counts before and after a reload shows
  // whether the old scene's objects unsubscribed.
  static std::size_t Handlers(Datakeys key) { return EventProvider<int>::HandlerCount(ToString(key)); }

  std::unique_ptr<JoystickData> joystick = std::make_unique<JoystickData>("SceneJoystick");
  PlayerController* player = nullptr;
  Weapon* weapon = nullptr;
  Whirlwind* whirlwind = nullptr;
};

TEST_F(PlayerScene, TheAuthoredPlayerHangsItsHammerInTheHandAndPlaysTheWhirlwindWhileSpinning) {
  Use();
  t.Step();
  Node* socket = weapon->node().parent();
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(socket->name(), artkit::bones::kWeaponSocket);
  EXPECT_TRUE(socket->IsChildOf(player->node()));
  EXPECT_TRUE(weapon->node().GetComponent<engine::Collider>()->isTrigger());
  EXPECT_TRUE(weapon->node().GetComponent<engine::Rigidbody>()->isKinematic());
  ASSERT_NE(player->animator.Get(), nullptr);
  EXPECT_TRUE(player->animator->HasParameter(engine::Animator::StringToHash("Spinning")))
      << "the authored Animator runs the art kit's player controller";
  ASSERT_NE(player->whirldwindParticle.Get(), nullptr);
  EXPECT_EQ(player->whirldwindParticle.Get(), whirlwind->whirlwindParticle.Get());

  // 3 m is well inside the check's reach and stays so during the walk below: half a second at 8
  // m/s is 4 m back, which leaves the enemy 5 m away.
  Enemy(player->node().transform().position() + Vec3{3, 0, 0});
  // Checks come every 0.2 s, which is 12 frames at 60 a second, and one more frame absorbs
  // rounding.
  t.Frames(13);
  EXPECT_TRUE(player->isSpinning);
  EXPECT_TRUE(player->whirldwindParticle->isPlaying());
  SetJoystick({0, -1});
  t.Frames(30);
  // Exact equality on purpose: the whirlwind must take the player's position in the same frame.
  // Following one frame late would leave it about 0.13 m behind at full speed.
  EXPECT_EQ(whirlwind->transform().position(), player->node().transform().position());
}

TEST_F(PlayerScene, WinningFreezesThePlayerAndEndsItsSpin) {
  Use();
  Enemy({0, 0, 7});
  SetJoystick({0.5f, 0});
  t.Frames(13);
  ASSERT_TRUE(player->isSpinning);
  // The handlers run inside Invoke, so the expectations below hold without stepping a frame.
  EventProvider<>::Invoke("OnPlayerWin");
  EXPECT_FALSE(player->isSpinning);
  EXPECT_FALSE(player->canMove);
  EXPECT_TRUE(player->isAlive);
  // Half deflection had set this to 0.5. Winning resets it, whereas clearing canMove alone would
  // leave the last value standing.
  EXPECT_FLOAT_EQ(player->animator->GetFloat("Velocity"), 0.0f);
  const Vec3 where = player->node().transform().position();
  // Full deflection for a second would carry a free player 8 m, so an unchanged position proves
  // the freeze.
  SetJoystick({1, 0});
  t.Frames(60);
  EXPECT_EQ(player->node().transform().position(), where);
  EXPECT_FLOAT_EQ(player->animator->GetFloat("Velocity"), 0.0f);
}

TEST_F(PlayerScene, LosingKillsThePlayerForGoodAndDropsTheHammerToTheGround) {
  Use();
  Node& enemy = Enemy({0, 0, 7});
  t.Frames(13);
  ASSERT_TRUE(player->isSpinning);
  // A world position, taken while the hammer still hangs in the hand. Dropping it removes the
  // parent, and without converting the local position the hammer would jump.
  const Vec3 inHand = weapon->node().transform().position();
  EventProvider<>::Invoke("OnPlayerLose");
  EXPECT_FALSE(player->isAlive);
  EXPECT_FALSE(player->isSpinning);
  EXPECT_FALSE(player->navMeshAgent->enabled());
  EXPECT_FALSE(player->enemyCheckCoroutine.running());
  EXPECT_EQ(weapon->node().parent(), nullptr);
  EXPECT_TRUE(engine::NearlyEqual(weapon->node().transform().position(), inHand, 1e-4f)) << "keeps its place";
  auto* body = weapon->node().GetComponent<engine::Rigidbody>();
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(body->useGravity());
  EXPECT_FALSE(weapon->node().GetComponent<engine::Collider>()->isTrigger());
  EXPECT_TRUE(weapon->gameIsOver);
  // The animator needs a frame to act on the loss before its state can be read.
  t.Step();
  EXPECT_EQ(player->animator->GetCurrentStateInfo(0).name, "Dying");

  // Free fall for 13 frames (0.217 s, 10 or 11 physics steps of 0.02 s), before it can reach the
  // ground from the hand: 9.81 × 0.217 = 2.1 m/s down, within a step's 0.2 m/s; at least
  // 9.81 × 0.02² × 10 × 11 / 2 = 0.216 m lower.
  t.Frames(12);
  // The 13 frames are the single step before the state check plus the 12 just run.
  EXPECT_NEAR(body->velocity().y, -9.81f * 13 / 60, 0.2f);
  EXPECT_LT(weapon->node().transform().position().y, inHand.y - 0.2f);
  // Four seconds more, enough to land, topple and come to rest.
  t.Frames(240);
  EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f) << "it lies on the ground";
  // The small negative margin allows for the pivot and contact depth, yet still catches a hammer
  // that fell through the ground.
  EXPECT_GT(weapon->node().transform().position().y, -0.1f);
  // A loose object: nothing stands it up in a pose of the hand again.
  EXPECT_LT(std::abs(weapon->node().transform().up().y), 0.3f) << "the handle lies flat";
  const Vec3 landed = weapon->node().transform().position();
  t.Frames(60);
  EXPECT_TRUE(engine::NearlyEqual(weapon->node().transform().position(), landed, 1e-3f));

  // 1 m away for two seconds, about ten check periods, so a check that was still running would
  // certainly find it.
  enemy.transform().SetPosition(player->node().transform().position() + Vec3{1, 0, 0});
  t.Frames(120);
  EXPECT_FALSE(player->isSpinning) << "a dead player never checks for enemies again";
}

TEST_F(PlayerScene, APurchaseAfterTwoReloadsReachesOnlyTheNewScenesPlayerWeaponAndWhirlwind) {
  Use();
  t.Step();
  // Counted after the first step, because the player subscribes only when it starts. Counts taken
  // earlier would be too low to compare with.
  const std::size_t damage = Handlers(Datakeys::DamageLevel), size = Handlers(Datakeys::SizeLevel),
                    spin = Handlers(Datakeys::SpinSpeedLevel);
  // Copied by value, since the reloads replace the weapon it is read from.
  const Vec3 originalScale = weapon->originalScale;
  // Two reloads, so that handlers piling up with every load would show as a growing count.
  Reload();
  Reload();
  EXPECT_EQ(Handlers(Datakeys::DamageLevel), damage);
  EXPECT_EQ(Handlers(Datakeys::SizeLevel), size);
  EXPECT_EQ(Handlers(Datakeys::SpinSpeedLevel), spin);

  // Each Set stores the level and also tells the subscribers at once, so no frame is stepped
  // before the results are read. The expected values are 1 + 0.05 × 4 = 1.2 for the scale, 1 + 2 =
  // 3 for the damage and 500 + 20 × 3 = 560 °/s for the spin.
  Extensions::Set<int>(Datakeys::SizeLevel, 4);
  Extensions::Set<int>(Datakeys::DamageLevel, 2);
  Extensions::Set<int>(Datakeys::SpinSpeedLevel, 3);
  EXPECT_TRUE(engine::NearlyEqual(weapon->transform().localScale(), originalScale * 1.2f, 1e-5f));
  EXPECT_EQ(weapon->damages, 3);
  EXPECT_FLOAT_EQ(player->spinSpeed, 560.0f);
  EXPECT_NEAR(whirlwind->whirlwindParticle->startSize, 6.6f, 1e-5f);
  EXPECT_EQ(prefs->GetInt("SizeLevel"), 4) << "the purchase is kept";
}

TEST_F(PlayerScene, ABoughtUpgradeShowsThePoolsUpgradeEffectAtThePlayersFeet) {
  Use();
  // Half a second at 8 m/s takes the player 4 m from its start, so an effect left at the origin
  // cannot pass.
  SetJoystick({1, 0});
  t.Frames(30);
  player->OnUpgradeBought();  // what the Forge's buy operations do after a purchase
  const Vec3 p = player->node().transform().position();
  Node* effect = nullptr;
  // The effect is looked for among the root nodes, and inactive ones of the same name are passed
  // over because they are not being shown.
  for (const auto& root : t.world().roots())
    if (root->name() == "Upgrade" && root->active()) effect = root.get();
  ASSERT_NE(effect, nullptr);
  // Only x and z come from the player. The height is a fixed 0.05, just above the ground.
  EXPECT_EQ(effect->transform().position(), (Vec3{p.x, 0.05f, p.z}));
}

}  // namespace
