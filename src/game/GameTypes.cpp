/*
 * Registers the game's own components and records with the reflection system. RegisterGameTypes
 * first runs the engine's and the input library's registrations, then binds the flow and pool
 * types itself, and ends by calling the registration functions of the other game folders. Item
 * records and their lists are declared ahead of the pools, and RegisterPool holds the part that
 * both pools have in common.
 */
#include "game/GameTypes.h"

#include <string_view>

#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"
#include "game/camera/CameraTypes.h"
#include "game/enemies/EnemyTypes.h"
#include "game/flow/DataBankProxy.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/WaveManager.h"
#include "game/forge/ForgeTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/ui/HudTypes.h"
#include "game/ui/ObjectPoolItem.h"
#include "game/ui/Pool.h"
#include "game/ui/UIObjectPoolItem.h"
#include "game/ui/UIPool.h"
#include "input/InputTypes.h"

namespace {

// The pools share their members through ObjectPool; each registers them as its own (the registry
// views an object by its exact type).
template <class P>
void RegisterPool() {
  using namespace engine::reflection;
  // For an inherited member, &P::itemsToPool has the type of a pointer into the base class that
  // declares it. Assigning it to a P::* converts it, so the property is bound to P and not to the
  // shared base.
  decltype(P::itemsToPool) P::*items = &P::itemsToPool;
  // Spelling out the signature does the same for the method, and fixes which overload is meant by
  // its std::string_view parameter.
  engine::Node* (P::*get)(std::string_view) = &P::GetPooledObject;
  DeclareComponent<P, engine::Component>();
  rttr::registration::class_<P>(FullNameOf<P>())
      .property("itemsToPool", items)(FieldKind(), Authored())
      .method("GetPooledObject", get);
}

}  // namespace

void RegisterGameTypes() {
  SPINFORGE_REGISTER_ONCE();
  // The declarations below name engine types such as Component and Node, so the engine is
  // registered before them.
  engine::reflection::RegisterEngineTypes();
  ZelvoGames::Internal::VirtualInput::RegisterInputTypes();
  using namespace engine::reflection;
  using rttr::registration;
  // Opened after the engine and input registrations and alive until the function ends, so the
  // folder functions called at the bottom run while it is open.
  ModuleScope module("Spinforge.Game");

  DeclareComponent<DataBankProxy, engine::Component>();
  // No members are bound, so reflection knows the type but reaches no field or method of it.
  registration::class_<DataBankProxy>(FullNameOf<DataBankProxy>());

  DeclareComponent<GameManager, engine::Component>();
  registration::class_<GameManager>(FullNameOf<GameManager>())
      .property("_oneFrameLater", &GameManager::_oneFrameLater)(FieldKind(), Authored())
      .property("useFakeMoney", &GameManager::useFakeMoney)(FieldKind(), Authored())
      .property("fakeStartMoneyAmount", &GameManager::fakeStartMoneyAmount)(FieldKind(), Authored())
      .property("useFakeLevel", &GameManager::useFakeLevel)(FieldKind(), Authored())
      .property("fakeLevel", &GameManager::fakeLevel)(FieldKind(), Authored())
      .method("OnLevelStart", &GameManager::OnLevelStart)
      .method("OnLevelWin", &GameManager::OnLevelWin)
      .method("OnLevelLose", &GameManager::OnLevelLose)
      .method("ReloadLevel", &GameManager::ReloadLevel);

  // Lists are declared per element type, here int and node handles, ahead of the component that
  // follows.
  DeclareList<int>();
  DeclareList<engine::Handle<engine::Node>>();
  DeclareComponent<WaveManager, engine::Component>();
  // The fields down to fakeAmountOfWaves are marked Authored. From currentLevel on they carry
  // FieldKind alone, which keeps them visible to reflection without declaring them authored; a new
  // run-time field belongs with that second group.
  registration::class_<WaveManager>(FullNameOf<WaveManager>())
      .property("enemyGroupPrefab", &WaveManager::enemyGroupPrefab)(FieldKind(), Authored())
      .property("timeBetweenSubwaves", &WaveManager::timeBetweenSubwaves)(FieldKind(), Authored(),
                                                                          Help("seconds"))
      .property("hasBoss", &WaveManager::hasBoss)(FieldKind(), Authored())
      .property("useMonsters", &WaveManager::useMonsters)(FieldKind(), Authored())
      .property("useFakeAmountOfWaves", &WaveManager::useFakeAmountOfWaves)(FieldKind(), Authored())
      .property("fakeAmountOfWaves", &WaveManager::fakeAmountOfWaves)(FieldKind(), Authored())
      .property("currentLevel", &WaveManager::currentLevel)(FieldKind())
      .property("amountOfWaves", &WaveManager::amountOfWaves)(FieldKind())
      .property("currentAmountOfWaves", &WaveManager::currentAmountOfWaves)(FieldKind())
      .property("currentAmountEnemiesKilled", &WaveManager::currentAmountEnemiesKilled)(FieldKind())
      .property("totalEnemies", &WaveManager::totalEnemies)(FieldKind())
      .property("amountEnemiesForEachWave", &WaveManager::amountEnemiesForEachWave)(FieldKind())
      .property("currentEnemyGroups", &WaveManager::currentEnemyGroups)(FieldKind())
      .property("isOngoing", &WaveManager::isOngoing)(FieldKind())
      .property("forgePosition", &WaveManager::forgePosition)(FieldKind())
      .method("StartNewWaveLevel", &WaveManager::StartNewWaveLevel)
      .method("FinishWaveLevel", &WaveManager::FinishWaveLevel)
      .method("OnEnemyKilled", &WaveManager::OnEnemyKilled)
      .method("IdlePhaseStarting", &WaveManager::IdlePhaseStarting);

  DeclareComponent<Level, engine::Component>();
  registration::class_<Level>(FullNameOf<Level>())
      .property("navMeshSurface", &Level::navMeshSurface)(FieldKind(), Authored());

  // The item record comes first, then the list of it, and the pools further down; keep that order
  // when adding an item type.
  DeclareRecord<ObjectPoolItem>("ObjectPoolItem");
  registration::class_<ObjectPoolItem>("ObjectPoolItem")
      .property("objectToPool", &ObjectPoolItem::objectToPool)(FieldKind(), Authored())
      .property("amountToPool", &ObjectPoolItem::amountToPool)(FieldKind(), Authored())
      .property("shouldExpand", &ObjectPoolItem::shouldExpand)(FieldKind(), Authored());
  DeclareList<ObjectPoolItem>();
  DeclareRecord<UIObjectPoolItem>("UIObjectPoolItem");
  // Bound in full although three names match ObjectPoolItem, since the two are separate C++ types;
  // targetCanvas is the extra one.
  registration::class_<UIObjectPoolItem>("UIObjectPoolItem")
      .property("objectToPool", &UIObjectPoolItem::objectToPool)(FieldKind(), Authored())
      .property("targetCanvas", &UIObjectPoolItem::targetCanvas)(FieldKind(), Authored())
      .property("amountToPool", &UIObjectPoolItem::amountToPool)(FieldKind(), Authored())
      .property("shouldExpand", &UIObjectPoolItem::shouldExpand)(FieldKind(), Authored());
  DeclareList<UIObjectPoolItem>();

  // Both calls use one template, so a member bound in RegisterPool must exist in both pool
  // classes.
  RegisterPool<Pool>();
  RegisterPool<UIPool>();

  // Each folder registers its own types, in the order they build on each other.
  RegisterEnemyTypes();
  RegisterPlayerTypes();
  RegisterCameraTypes();
  RegisterForgeTypes();
  RegisterHudTypes();
}
