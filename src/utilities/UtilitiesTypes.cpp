/*
 * Makes the utilities' components known to the reflection registry under the module's name. Each
 * component is first declared as deriving from engine::Component and then registered with the
 * fields and methods that are reachable by name. A single function does this, guarded to run once,
 * and it brings in the engine's types before its own because they supply the base class.
 */
#include "utilities/UtilitiesTypes.h"

#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"
#include "utilities/DragThresholdUtil.h"
#include "utilities/InitializableComponent.h"
#include "utilities/RandomRotation.h"
#include "utilities/TestButtonTrigger.h"
#include "utilities/TimeManager.h"

namespace ZelvoGames::Internal::Utilities {

void RegisterUtilitiesTypes() {
  SPINFORGE_REGISTER_ONCE();
  // Runs inside the once guard and ahead of the declarations below, which name engine::Component
  // as their base.
  engine::reflection::RegisterEngineTypes();
  using namespace engine::reflection;
  using rttr::registration;
  ModuleScope module("ZelvoGames.Internal.Utilities");

  DeclareComponent<TimeManager, engine::Component>();
  registration::class_<TimeManager>(FullNameOf<TimeManager>())
      .property("slowmo", &TimeManager::slowmo)(FieldKind())
      .method("SlowMotionIn", &TimeManager::SlowMotionIn)
      .method("SlowMotionOut", &TimeManager::SlowMotionOut)
      .method("SlowMotionInOut", &TimeManager::SlowMotionInOut);

  DeclareComponent<RandomRotation, engine::Component>();
  registration::class_<RandomRotation>(FullNameOf<RandomRotation>())
      .property("minRandomRotation", &RandomRotation::minRandomRotation)(FieldKind(), Authored())
      .property("maxRandomRotation", &RandomRotation::maxRandomRotation)(FieldKind(), Authored());

  DeclareComponent<DragThresholdUtil, engine::Component>();
  registration::class_<DragThresholdUtil>(FullNameOf<DragThresholdUtil>());

  // One literal feeds both calls, so the declared and the registered name cannot drift apart; the
  // other components get theirs from FullNameOf.
  const char* initializable = "ZelvoGames.Internal.Utilities.InitializableComponent";
  Declare<InitializableComponent, engine::Component>(initializable);
  registration::class_<InitializableComponent>(initializable)
      .method("Initialize", &InitializableComponent::Initialize);

  DeclareComponent<TestButtonTrigger, engine::Component>();
  registration::class_<TestButtonTrigger>(FullNameOf<TestButtonTrigger>())
      .property("allowInEditor", &TestButtonTrigger::allowInEditor)(FieldKind(), Authored())
      .property("action", &TestButtonTrigger::action)(FieldKind(), Authored());
}

}  // namespace ZelvoGames::Internal::Utilities
