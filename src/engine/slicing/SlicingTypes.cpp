/*
 * Describes the slicing components to the reflection system in a single function. It first has the
 * engine, physics and animation types registered, then opens a module scope and declares each
 * component ahead of its members.
 */
#include "engine/slicing/SlicingTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"
#include "engine/slicing/LazyActionMarker.h"
#include "engine/slicing/SliceKnife.h"
#include "engine/slicing/Sliceable.h"

namespace engine {

void RegisterSlicingTypes() {
  SPINFORGE_REGISTER_ONCE();
  reflection::RegisterEngineTypes();
  RegisterPhysicsTypes();
  RegisterAnimationTypes();
  using namespace reflection;
  using rttr::registration;
  // Lives until the function returns, so it spans every declaration below but not the calls above.
  ModuleScope module("Engine.Slicing");

  DeclareComponent<Sliceable, Component>();
  // The quoted member names are separate from the C++ ones: renaming a field leaves its registered
  // name unchanged.
  registration::class_<Sliceable>(FullNameOf<Sliceable>())
      .property("sectionMaterial", &Sliceable::sectionMaterial)(FieldKind(), Authored())
      .property_readonly("sliceInProgress", &Sliceable::sliceInProgress)(PropertyKind());

  DeclareComponent<SliceKnife, Component>();
  registration::class_<SliceKnife>(FullNameOf<SliceKnife>())
      .property("point0", &SliceKnife::point0)(FieldKind(), Authored())
      .property("point1", &SliceKnife::point1)(FieldKind(), Authored())
      .property("point2", &SliceKnife::point2)(FieldKind(), Authored())
      .method("Slice", &SliceKnife::Slice);

  DeclareComponent<LazyActionMarker, Component>();
}

}  // namespace engine
