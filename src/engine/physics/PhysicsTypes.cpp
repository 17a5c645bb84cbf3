/*
 * Describes the physics components to the reflection system, so that their properties and some
 * methods can be reached by name at run time. Each component is first declared with its base types
 * and then registered with its getters and setters. Writing a reflected property goes through the
 * ordinary setter, so its side effects, such as a mesh collider reporting a changed shape, happen
 * there too. The engine's own types are registered before any of these, and handle and list types
 * are declared ahead of the joint and the ragdoll.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"

namespace engine {

void RegisterPhysicsTypes() {
  // Guards the whole body, so the function may be called from several places without registering
  // the types twice.
  SPINFORGE_REGISTER_ONCE();
  // The physics types build on engine types such as Component, so those are registered first,
  // whatever the caller has done before.
  reflection::RegisterEngineTypes();
  using namespace reflection;
  using rttr::registration;
  ModuleScope module("Engine.Physics");

  // The base of the four collider types, declared before them because each names it as a base. Its
  // name is written out in both calls here, and the two strings have to stay the same.
  Declare<Collider, Component>("Engine.Collider");
  // isTrigger is registered once on the base; the concrete colliders below do not repeat it. The
  // parentheses after a property attach metadata to that property alone, so a new property needs
  // its own set.
  registration::class_<Collider>("Engine.Collider")
      .property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)(PropertyKind(), Authored());

  // The type list gives the component itself and then its bases from nearest to farthest. Leaving
  // out Collider would cut the box off from what is registered for colliders in general.
  DeclareComponent<BoxCollider, Collider, Component>();
  registration::class_<BoxCollider>(FullNameOf<BoxCollider>())
      .property("center", &BoxCollider::center, &BoxCollider::SetCenter)(PropertyKind(), Authored())
      .property("size", &BoxCollider::size, &BoxCollider::SetSize)(PropertyKind(), Authored());

  DeclareComponent<SphereCollider, Collider, Component>();
  registration::class_<SphereCollider>(FullNameOf<SphereCollider>())
      .property("center", &SphereCollider::center, &SphereCollider::SetCenter)(PropertyKind(), Authored())
      .property("radius", &SphereCollider::radius, &SphereCollider::SetRadius)(PropertyKind(), Authored());

  // direction is a plain integer that selects the capsule's axis, so the metadata carries both its
  // range of 0 to 2 and the meaning of each number.
  DeclareComponent<CapsuleCollider, Collider, Component>();
  registration::class_<CapsuleCollider>(FullNameOf<CapsuleCollider>())
      .property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter)(PropertyKind(), Authored())
      .property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)(PropertyKind(), Authored())
      .property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)(PropertyKind(), Authored())
      .property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection)(
          PropertyKind(), Authored(), Range(0, 2), Help("0 = X, 1 = Y, 2 = Z"));

  // Vertices and triangles are separate properties, and each setter builds a new mesh from its own
  // argument and the other half of the current one. Between the two writes the indices may
  // therefore name vertices that do not exist yet; the pair is consistent only after both. Code
  // that has both at hand can call SetMesh and replace them in one step.
  DeclareComponent<MeshCollider, Collider, Component>();
  registration::class_<MeshCollider>(FullNameOf<MeshCollider>())
      .property("vertices", &MeshCollider::vertices, &MeshCollider::SetVertices)(PropertyKind(), Authored())
      .property("triangles", &MeshCollider::triangles, &MeshCollider::SetTriangles)(
          PropertyKind(), Authored(), Help("three vertex indices per triangle"));

  // The settings are marked Authored, while velocity and angularVelocity are not: they are the
  // motion of the moment, readable and writable by name but kept apart from the authored values.
  // Sleeping is exposed as methods because it is an action and a query rather than a stored
  // setting.
  DeclareComponent<Rigidbody, Component>();
  registration::class_<Rigidbody>(FullNameOf<Rigidbody>())
      .property("mass", &Rigidbody::mass, &Rigidbody::SetMass)(PropertyKind(), Authored(), Help("kilograms"))
      .property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)(PropertyKind(), Authored())
      .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)(PropertyKind(),
                                                                                    Authored())
      .property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)(PropertyKind(), Authored())
      .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)(PropertyKind(),
                                                                                    Authored())
      .property("maxDepenetrationVelocity", &Rigidbody::maxDepenetrationVelocity,
                &Rigidbody::SetMaxDepenetrationVelocity)(PropertyKind(), Authored(),
                                                         Help("metres per second"))
      .property("sleepVelocity", &Rigidbody::sleepVelocity, &Rigidbody::SetSleepVelocity)(
          PropertyKind(), Authored(), Help("metres per second"))
      .property("sleepAngularVelocity", &Rigidbody::sleepAngularVelocity,
                &Rigidbody::SetSleepAngularVelocity)(PropertyKind(), Authored(), Help("radians per second"))
      .property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity)(
          PropertyKind(), Authored(), Help("radians per second"))
      .property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity)(PropertyKind())
      .property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity)(
          PropertyKind(), Help("radians per second"))
      .method("IsSleeping", &Rigidbody::IsSleeping)
      .method("Sleep", &Rigidbody::Sleep)
      .method("WakeUp", &Rigidbody::WakeUp);
  // Handles to bodies and colliders are declared before the list type that wraps one of them, and
  // before CharacterJoint, which refers to its connected body through a handle.
  DeclareHandle<Rigidbody>();
  DeclareHandle<Collider>();
  DeclareList<Handle<Rigidbody>>();

  // The twist limits are signed and may be lopsided, while each swing limit is a single angle from
  // 0 to 180. JointSet turns the twist pair into a centre and a half span: low -20 and high 70
  // give a centre of 25 degrees and 45 degrees to either side. All four are in degrees here and
  // become radians only when the constraint is built.
  DeclareComponent<CharacterJoint, Component>();
  registration::class_<CharacterJoint>(FullNameOf<CharacterJoint>())
      .property("connectedBody", &CharacterJoint::connectedBody, &CharacterJoint::SetConnectedBody)(
          PropertyKind(), Authored())
      .property("anchor", &CharacterJoint::anchor, &CharacterJoint::SetAnchor)(PropertyKind(), Authored())
      .property("axis", &CharacterJoint::axis, &CharacterJoint::SetAxis)(PropertyKind(), Authored())
      .property("swingAxis", &CharacterJoint::swingAxis, &CharacterJoint::SetSwingAxis)(PropertyKind(),
                                                                                        Authored())
      .property("lowTwistLimit", &CharacterJoint::lowTwistLimit, &CharacterJoint::SetLowTwistLimit)(
          PropertyKind(), Authored(), Range(-180, 180), Help("degrees"))
      .property("highTwistLimit", &CharacterJoint::highTwistLimit, &CharacterJoint::SetHighTwistLimit)(
          PropertyKind(), Authored(), Range(-180, 180), Help("degrees"))
      .property("swing1Limit", &CharacterJoint::swing1Limit, &CharacterJoint::SetSwing1Limit)(
          PropertyKind(), Authored(), Range(0, 180), Help("degrees"))
      .property("swing2Limit", &CharacterJoint::swing2Limit, &CharacterJoint::SetSwing2Limit)(
          PropertyKind(), Authored(), Range(0, 180), Help("degrees"))
      .property("enableCollision", &CharacterJoint::enableCollision, &CharacterJoint::SetEnableCollision)(
          PropertyKind(), Authored());

  // The body list and the simulated switch are authored; IsSettled is only a method, since it is
  // an answer to ask for and has no setter.
  DeclareComponent<Ragdoll, Component>();
  registration::class_<Ragdoll>(FullNameOf<Ragdoll>())
      .property("bodies", &Ragdoll::bodies, &Ragdoll::SetBodies)(PropertyKind(), Authored())
      .property("simulated", &Ragdoll::simulated, &Ragdoll::SetSimulated)(PropertyKind(), Authored())
      .method("IsSettled", &Ragdoll::IsSettled);
}

}  // namespace engine
