/*
 * Makes the enemy components and enums known to the reflection system, so that content and tools
 * can reach them by name. Everything happens in one function, in dependency order: the slicing
 * types come first, and list types are declared ahead of the components whose fields use them.
 * Each component is declared with its base classes, and all but the test group then get their
 * fields and methods attached under their full name. Fields marked Authored() are set in content,
 * while those without the mark hold run-time state.
 */
#include "game/enemies/EnemyTypes.h"

#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Registration.h"
#include "engine/slicing/SlicingTypes.h"
#include "game/enemies/AlertIcon.h"
#include "game/enemies/BossTag.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyDifficulty.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemySlicer.h"
#include "game/enemies/EnemyType.h"
#include "game/enemies/Lifebar.h"
#include "game/enemies/TestEnemyGroup.h"

// To expose a new field, add a property to its class's block here; the quoted string is its
// registered name and is independent of the C++ identifier. Renaming a member in C++ therefore
// leaves the registered name as it was, while changing the string breaks whatever refers to it.
void RegisterEnemyTypes() {
  // Stands ahead of all registrations so that a repeated call does not register the same types
  // twice.
  SPINFORGE_REGISTER_ONCE();
  engine::RegisterSlicingTypes();  // the enemy's slicer is a Sliceable
  using namespace engine::reflection;
  using rttr::registration;

  // Content names these members, so the strings have to stay stable. A new enumerator needs its
  // own entry here, as the list is written by hand and does not follow the enum.
  registration::enumeration<EnemyDifficulty>("EnemyDifficulty")(
      rttr::value("NORMAL", EnemyDifficulty::NORMAL), rttr::value("MEDIUM", EnemyDifficulty::MEDIUM),
      rttr::value("HARD", EnemyDifficulty::HARD), rttr::value("BOSS", EnemyDifficulty::BOSS));
  // Both enums are registered before Enemy, whose enemyType and enemyDifficulty fields use them.
  registration::enumeration<EnemyType>("EnemyType")(rttr::value("HUMANOID", EnemyType::HUMANOID),
                                                    rttr::value("MONSTER", EnemyType::MONSTER));

  // Physics registers single collider references; an enemy authors a list of them.
  DeclareList<engine::Handle<engine::Collider>>();
  // The class is declared with its base before its members are attached in the block that follows;
  // the other components here keep the same order.
  DeclareComponent<Enemy, engine::Component>();
  // Many help texts give the fallback for an empty field, so a template can leave those out. The
  // difficultyMaterials list is indexed by EnemyDifficulty, which is why its help text gives the
  // order: HARD is 2 and so takes the third material. Hit is overloaded, so select_overload picks
  // the version taking one int; a plain &Enemy::Hit would be ambiguous.
  registration::class_<Enemy>(FullNameOf<Enemy>())
      .property("maxLife", &Enemy::maxLife)(FieldKind(), Authored(), Help("before the level and difficulty"))
      .property("currentLife", &Enemy::currentLife)(FieldKind())
      .property("damage", &Enemy::damage)(FieldKind(), Authored(),
                                          Help("of one strike, before the difficulty"))
      .property("ragdollColliders", &Enemy::ragdollColliders)(FieldKind(), Authored(),
                                                              Help("empty: every collider below the node"))
      .property("ragdollRigidbodies", &Enemy::ragdollRigidbodies)(FieldKind(), Authored(),
                                                                  Help("empty: every body below the node"))
      .property("hipsTransform", &Enemy::hipsTransform)(FieldKind(), Authored(), Help("empty: the bone Hips"))
      .property("skinnedMeshRenderer", &Enemy::skinnedMeshRenderer)(
          FieldKind(), Authored(), Help("empty: the renderer of the node Body"))
      .property("difficultyMaterials", &Enemy::difficultyMaterials)(FieldKind(), Authored(),
                                                                    Help("NORMAL, MEDIUM, HARD, BOSS"))
      .property("rightHandTransform", &Enemy::rightHandTransform)(FieldKind(), Authored(),
                                                                  Help("empty: the bone RightHand"))
      .property("enemyType", &Enemy::enemyType)(FieldKind(), Authored())
      .property("enemyDifficulty", &Enemy::enemyDifficulty)(FieldKind())
      .property("isChasingForge", &Enemy::isChasingForge)(FieldKind())
      .property("isNextToForge", &Enemy::isNextToForge)(FieldKind())
      .property("isDead", &Enemy::isDead)(FieldKind())
      .property("isHit", &Enemy::isHit)(FieldKind())
      .property("timeToRunAfterHit", &Enemy::timeToRunAfterHit)(FieldKind(), Authored(), Help("seconds"))
      .property("currentTimeToRunAfterHit", &Enemy::currentTimeToRunAfterHit)(FieldKind(), Help("seconds"))
      .property("timeBeforeNextHit", &Enemy::timeBeforeNextHit)(FieldKind(), Authored(), Help("seconds"))
      .property("currentTimeBeforeNextHit", &Enemy::currentTimeBeforeNextHit)(FieldKind(), Help("seconds"))
      .method("Init", &Enemy::Init)
      .method("SetPosition", &Enemy::SetPosition)
      .method("Hit", rttr::select_overload<void(int)>(&Enemy::Hit))
      .method("Kill", &Enemy::Kill)
      .method("BlowAway", &Enemy::BlowAway)
      .method("OnPlayerLosing", &Enemy::OnPlayerLosing)
      .method("IsBoss", &Enemy::IsBoss);
  // Adds the handle type as well as the component; among the components here, Enemy and Lifebar
  // have one declared.
  DeclareHandle<Enemy>();

  // Sliceable is listed as a base along with Component, which is why the slicing types are
  // registered at the top of the function.
  DeclareComponent<EnemySlicer, engine::Sliceable, engine::Component>();
  // IsDead is read-only because the flag behind it is private and has only a getter; it changes
  // when a cut lands. _sliceId and _lastSliceTime carry no Authored() mark because Slice
  // overwrites them with each accepted request. _maxSliceCount is authored but also counts down at
  // run time, so on a cut enemy it shows what is left, not the authored value.
  registration::class_<EnemySlicer>(FullNameOf<EnemySlicer>())
      .property("_sliceId", &EnemySlicer::_sliceId)(FieldKind())
      .property("_lastSliceTime", &EnemySlicer::_lastSliceTime)(FieldKind(), Help("game seconds"))
      .property("_maxSliceCount", &EnemySlicer::_maxSliceCount)(FieldKind(), Authored(),
                                                                Help("cuts still allowed"))
      .property("_bloodPrefub", &EnemySlicer::_bloodPrefub)(FieldKind(), Authored(),
                                                            Help("on each cut surface; none: no blood"))
      .property("_prefubDirection", &EnemySlicer::_prefubDirection)(
          FieldKind(), Authored(), Help("the template's axis turned out of the cut"))
      .property("_convertToRagdoll", &EnemySlicer::_convertToRagdoll)(FieldKind(), Authored())
      .property("_alignPrefSize", &EnemySlicer::_alignPrefSize)(FieldKind(), Authored())
      .property_readonly("IsDead", &EnemySlicer::IsDead)(PropertyKind())
      .property("delayBetweenSlices", &EnemySlicer::delayBetweenSlices)(FieldKind(), Authored(),
                                                                        Help("seconds"));

  DeclareComponent<Lifebar, engine::Component>();
  // Only the two widgets and shouldHide are authored; the owner and the life values are run-time
  // state.
  registration::class_<Lifebar>(FullNameOf<Lifebar>())
      .property("slider", &Lifebar::slider)(FieldKind(), Authored())
      .property("fillImage", &Lifebar::fillImage)(FieldKind(), Authored())
      .property("shouldHide", &Lifebar::shouldHide)(FieldKind(), Authored())
      .property("ownerTransform", &Lifebar::ownerTransform)(FieldKind())
      .property("refLife", &Lifebar::refLife)(FieldKind())
      .property("yellowLife", &Lifebar::yellowLife)(FieldKind())
      .property("previousTargetedLife", &Lifebar::previousTargetedLife)(FieldKind())
      .property("upPosition", &Lifebar::upPosition)(FieldKind(), Help("metres above the owner"))
      .method("UpdateValue", &Lifebar::UpdateValue)
      .method("Appear", &Lifebar::Appear)
      .method("Hide", &Lifebar::Hide);
  DeclareHandle<Lifebar>();

  DeclareComponent<BossTag, engine::Component>();
  // The text is the one authored field; the owner, the offset and the following flag are run-time
  // state.
  registration::class_<BossTag>(FullNameOf<BossTag>())
      .property("text", &BossTag::text)(FieldKind(), Authored())
      .property("ownerTransform", &BossTag::ownerTransform)(FieldKind())
      .property("offset", &BossTag::offset)(FieldKind(), Help("metres from the boss's position"))
      .property("isFollowing", &BossTag::isFollowing)(FieldKind())
      .method("Appear", &BossTag::Appear)
      .method("Hide", &BossTag::Hide);

  DeclareComponent<AlertIcon, engine::Component>();
  // Nothing here is authored, and no method is registered: EnemyGroup takes the icon from the UI
  // pool and calls its Init directly from C++.
  registration::class_<AlertIcon>(FullNameOf<AlertIcon>())
      .property("targetTransform", &AlertIcon::targetTransform)(FieldKind())
      .property("image", &AlertIcon::image)(FieldKind())
      .property("canvasRectTransform", &AlertIcon::canvasRectTransform)(FieldKind())
      .property("ownRectTransform", &AlertIcon::ownRectTransform)(FieldKind())
      .property("uiOffset", &AlertIcon::uiOffset)(FieldKind(), Help("half the canvas size, canvas units"));

  // Declares the element list used by monsterEnemyTemplates, so it has to come before the
  // EnemyGroup block.
  DeclareList<std::shared_ptr<const engine::Node>>();
  DeclareComponent<EnemyGroup, engine::Component>();
  // Which templates a group needs depends on how Init is called. Without monsters,
  // humanoidEnemyTemplate serves every enemy, the boss included. With monsters, a group of one
  // uses monsterBossTemplate and a larger group draws from monsterEnemyTemplates. The formation
  // constants are compile-time values and are not registered, so content cannot change the
  // spacing.
  registration::class_<EnemyGroup>(FullNameOf<EnemyGroup>())
      .property("humanoidEnemyTemplate", &EnemyGroup::humanoidEnemyTemplate)(FieldKind(), Authored())
      .property("monsterEnemyTemplates", &EnemyGroup::monsterEnemyTemplates)(FieldKind(), Authored(),
                                                                             Help("one drawn per enemy"))
      .property("monsterBossTemplate", &EnemyGroup::monsterBossTemplate)(FieldKind(), Authored())
      .method("Init", &EnemyGroup::Init);
  // Declared by type only; no fields or methods are attached to it here.
  DeclareComponent<TestEnemyGroup, engine::Component>();
}
