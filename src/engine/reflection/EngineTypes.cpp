/*
 * Describes the engine's value types and base classes twice at start-up: to the engine's registry
 * through the Declare helpers, and to RTTR through class_ under the same name. The run-once guard
 * comes first, then the node copy hook, then the module scope for the declarations. Handle,
 * callback list and list types follow, so that the registry can recognise members of those types.
 */
#include "engine/reflection/EngineTypes.h"

#include "engine/core/CallbackList.h"
#include "engine/core/Color.h"
#include "engine/core/Node.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/reflection/Registration.h"

namespace engine::reflection {
void RegisterEngineTypes() {
  SPINFORGE_REGISTER_ONCE();
  Node::SetCopyHook(&Registry::RemapReferences);
  using rttr::registration;
  // Has to precede the declarations: Registry::AddType files a type only under the module open at
  // that moment.
  ModuleScope module("Engine.Core");

  DeclareRecord<Vec2>("Engine.Vec2");
  registration::class_<Vec2>("Engine.Vec2")
      .property("x", &Vec2::x)(FieldKind(), Authored())
      .property("y", &Vec2::y)(FieldKind(), Authored());
  DeclareRecord<Vec3>("Engine.Vec3");
  registration::class_<Vec3>("Engine.Vec3")
      .property("x", &Vec3::x)(FieldKind(), Authored())
      .property("y", &Vec3::y)(FieldKind(), Authored())
      .property("z", &Vec3::z)(FieldKind(), Authored());
  DeclareRecord<Quat>("Engine.Quat");
  registration::class_<Quat>("Engine.Quat")
      .property("x", &Quat::x)(FieldKind(), Authored())
      .property("y", &Quat::y)(FieldKind(), Authored())
      .property("z", &Quat::z)(FieldKind(), Authored())
      .property("w", &Quat::w)(FieldKind(), Authored());
  DeclareRecord<Color>("Engine.Color");
  registration::class_<Color>("Engine.Color")
      .property("r", &Color::r)(FieldKind(), Authored())
      .property("g", &Color::g)(FieldKind(), Authored())
      .property("b", &Color::b)(FieldKind(), Authored())
      .property("a", &Color::a)(FieldKind(), Authored());

  Declare<Object>("Engine.Object");
  registration::class_<Object>("Engine.Object");
  // The base is named in Declare and not in class_; the registry walks these recorded bases to
  // find inherited members.
  Declare<Node, Object>("Engine.Node");
  registration::class_<Node>("Engine.Node");
  Declare<Component, Object>("Engine.Component");
  // Unlike the plain fields of the vectors, enabled is written through SetEnabled, so a write by
  // name runs the setter's code.
  registration::class_<Component>("Engine.Component")
      .property("enabled", &Component::enabled, &Component::SetEnabled)(PropertyKind(), Authored());
  Declare<Asset, Object>("Engine.Asset");
  registration::class_<Asset>("Engine.Asset");

  DeclareHandle<Object>();
  DeclareHandle<Node>();
  DeclareHandle<Component>();
  DeclareHandle<Asset>();

  DeclareCallbackList<CallbackList<>>();
  DeclareCallbackList<CallbackList<bool>, bool>();
  DeclareCallbackList<CallbackList<int>, int>();
  DeclareCallbackList<CallbackList<float>, float>();
  DeclareCallbackList<CallbackList<double>, double>();
  DeclareCallbackList<CallbackList<std::string>, std::string>();
  DeclareCallbackList<CallbackList<Vec2>, Vec2>();
  DeclareCallbackList<CallbackList<Vec3>, Vec3>();
  DeclareCallbackList<CallbackList<Quat>, Quat>();

  DeclareList<int>();
  DeclareList<float>();
  DeclareList<std::string>();
  DeclareList<Vec3>();
}

}  // namespace engine::reflection
