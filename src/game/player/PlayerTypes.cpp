/*
 * Describes the weapon, the player controller and the whirlwind to the reflection system, so that
 * their fields and methods can be reached by string name. The engine libraries whose types those
 * fields use are registered first, then the game's module scope opens, and then each component
 * goes through the same steps: declared as a component, given its properties and methods, and
 * declared as a handle type. Fields marked Authored are the ones content sets; the others hold
 * run-time state or tuning that is registered without that mark.
 */
#include "game/player/PlayerTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflection/Registration.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/RenderingTypes.h"
#include "engine/rendering/TrailRenderer.h"
#include "game/player/PlayerController.h"
#include "game/player/Weapon.h"
#include "game/player/Whirlwind.h"

// The once guard stands ahead of everything else, so it covers the four engine registrations as
// well as the classes.
void RegisterPlayerTypes() {
  SPINFORGE_REGISTER_ONCE();
  // The player's references name animators, particle systems, trails and bodies.
  engine::RegisterPhysicsTypes();
  engine::RegisterNavigationTypes();
  engine::RegisterRenderingTypes();
  engine::RegisterAnimationTypes();
  using namespace engine::reflection;
  using rttr::registration;
  using ZelvoGames::Internal::VirtualInput::JoystickData;
  // Opened after the engine registrations, so those run outside this scope. It is a local object
  // and lasts until the function returns, which puts every declaration below under this module.
  ModuleScope module("Spinforge.Game");

  // The joystick's asset type is the input package's; the player only holds references to one.
  DeclareHandle<JoystickData>();

  DeclareComponent<Weapon, engine::Component>();
  // damages and size are results: UpdateDamages and UpdateSize work them out from baseDamage and
  // baseSize plus a level, so only the base values are marked Authored. originalScale is likewise
  // overwritten in OnCreate. The strike counters, their clocks, canScreenShake and
  // currentAimedEulerRotation are left out, so reflection does not see them.
  registration::class_<Weapon>(FullNameOf<Weapon>())
      .property("baseDamage", &Weapon::baseDamage)(FieldKind(), Authored(), Help("damage per hit at level 0"))
      .property("baseSize", &Weapon::baseSize)(FieldKind(), Authored(), Help("size factor at level 0"))
      .property("damages", &Weapon::damages)(FieldKind())
      .property("size", &Weapon::size)(FieldKind())
      .property("originalScale", &Weapon::originalScale)(FieldKind())
      .property("idleEulerRotation", &Weapon::idleEulerRotation)(FieldKind(), Authored(), Help("degrees"))
      .property("runningEulerRotation", &Weapon::runningEulerRotation)(FieldKind(), Authored(),
                                                                       Help("degrees"))
      .property("rotatingEulerRotation", &Weapon::rotatingEulerRotation)(FieldKind(), Authored(),
                                                                         Help("degrees"))
      .property("trailRenderer", &Weapon::trailRenderer)(FieldKind(), Authored())
      .property("gameIsOver", &Weapon::gameIsOver)(FieldKind())
      .property("isRotating", &Weapon::isRotating)(FieldKind())
      .property("amountEnemiesToScreenShake", &Weapon::amountEnemiesToScreenShake)(FieldKind())
      .property("timeToResetAmountEnemiesTouched", &Weapon::timeToResetAmountEnemiesTouched)(FieldKind(),
                                                                                             Help("seconds"))
      .property("timeBeforeNextScreenShake", &Weapon::timeBeforeNextScreenShake)(FieldKind(), Help("seconds"))
      .method("UpdateDamages", &Weapon::UpdateDamages)
      .method("UpdateSize", &Weapon::UpdateSize)
      .method("SetToIdlePosition", &Weapon::SetToIdlePosition)
      .method("SetToRunningPosition", &Weapon::SetToRunningPosition)
      .method("SetToRotatingPosition", &Weapon::SetToRotatingPosition)
      .method("Drop", &Weapon::Drop);
  DeclareHandle<Weapon>();

  DeclareComponent<PlayerController, engine::Component>();
  // A property is found by its string, not by the C++ member, so renaming a member alone keeps
  // existing content working, while changing a string breaks content that uses the old one. The
  // methods are given as plain member pointers: adding an overload to one of them makes the
  // expression ambiguous, and it stops compiling until a signature is chosen.
  registration::class_<PlayerController>(FullNameOf<PlayerController>())
      .property("joystickData", &PlayerController::joystickData)(FieldKind(), Authored())
      .property("animator", &PlayerController::animator)(FieldKind(), Authored())
      .property("speed", &PlayerController::speed)(FieldKind(), Authored(),
                                                   Help("metres per second at full deflection"))
      .property("hammer", &PlayerController::hammer)(FieldKind(), Authored())
      .property("baseSpinSpeed", &PlayerController::baseSpinSpeed)(FieldKind(), Authored(),
                                                                   Help("degrees per second at level 0"))
      .property("whirldwindParticle", &PlayerController::whirldwindParticle)(FieldKind(), Authored())
      .property("spinSpeed", &PlayerController::spinSpeed)(FieldKind(), Help("degrees per second"))
      .property("canMove", &PlayerController::canMove)(FieldKind())
      .property("isSpinning", &PlayerController::isSpinning)(FieldKind())
      .property("amountTriesBeforeStoppingSpins",
                &PlayerController::amountTriesBeforeStoppingSpins)(FieldKind())
      .property("isRunning", &PlayerController::isRunning)(FieldKind())
      .property("isAlive", &PlayerController::isAlive)(FieldKind())
      .method("Kill", &PlayerController::Kill)
      .method("UpdateSpinSpeed", &PlayerController::UpdateSpinSpeed)
      .method("OnUpgradeBought", &PlayerController::OnUpgradeBought)
      .method("OnIdlePhaseStarting", &PlayerController::OnIdlePhaseStarting)
      .method("OnWinning", &PlayerController::OnWinning)
      .method("OnLosing", &PlayerController::OnLosing);
  DeclareHandle<PlayerController>();

  DeclareComponent<Whirlwind, engine::Component>();
  // All three particle fields may stay empty, because FindArtParticles fills the gaps at run time.
  // playerTransform is not registered, since Start sets it. UpdateSize and UpdateSpinSpeed are
  // private and are reached through the level subscriptions instead.
  registration::class_<Whirlwind>(FullNameOf<Whirlwind>())
      .property("allParticles", &Whirlwind::allParticles)(FieldKind(), Authored(),
                                                          Help("empty: every particle system below"))
      .property("whirlwindParticle", &Whirlwind::whirlwindParticle)(
          FieldKind(), Authored(), Help("empty: the one on the node WhirlwindParticles below"))
      .property("whiteFieldParticle", &Whirlwind::whiteFieldParticle)(
          FieldKind(), Authored(), Help("empty: the one on the node WhiteField below"));
  DeclareHandle<Whirlwind>();
}
