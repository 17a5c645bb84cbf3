#pragma once
// PhysicsWorld: the simulation behind one scene World, built on Bullet. It exists while the world
// holds anything physical: the first enabled Collider, Rigidbody or CharacterJoint creates it and
// the last one to go takes it away (so it never outlives the engine whose frame steps it).
//
// Each physics step of the engine (FramePhase::PhysicsStep, every fixed step, after FixedUpdate
// hooks) it: takes in node transforms and layers changed since the last step, advances the
// simulation by the fixed step, writes the moved dynamic bodies back to their nodes, and tells the
// colliders' nodes about contacts that began and ended (see Collider.h).
//
// Only the World of the current engine (Engine::Current()) gets stepped; physics components in
// another engine's world are logged and stay still.
//
// Game code uses the components and Physics.h; this class is for the components themselves, for
// tests and for benchmarks. Threading: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class World;
class Engine;
class Collider;
class Rigidbody;
class CharacterJoint;

class PhysicsWorld {
 public:
  // The physics world of a scene world, or null while nothing physical is in it.
  static PhysicsWorld* Find(const World& world);
  // Of the current engine's world; null without an engine or without physics in it.
  static PhysicsWorld* Current();

  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One physics step of `seconds` (> 0). The engine calls it; benchmarks may drive it directly.
  void Step(float seconds);
  // Takes in node transforms, layers and pending changes now (queries do this themselves).
  void SyncTransforms();

  std::size_t bodyCount() const;
  std::size_t activeBodyCount() const;  // dynamic bodies not asleep
  std::size_t colliderCount() const;
  std::size_t jointCount() const;  // connected joints
  std::size_t touchingPairCount() const;
  std::uint64_t stepCount() const;

  // The queries of Physics.h against this world.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                       QueryTriggers triggers);
  std::vector<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                     std::uint32_t layerMask, QueryTriggers triggers);
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                    QueryTriggers triggers);
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                     QueryTriggers triggers);

  // For the physics components (their enable/disable hooks and setters).
  static void Register(Collider& collider);
  static void Unregister(Collider& collider);
  static void ColliderShapeChanged(Collider& collider);
  static void ColliderKindChanged(Collider& collider);
  static Rigidbody* AttachedBodyOf(const Collider& collider);
  static void Register(Rigidbody& body);
  static void Unregister(Rigidbody& body);
  static void BodySettingsChanged(Rigidbody& body);
  static void MoveRequested(Rigidbody& body);
  static void Register(CharacterJoint& joint);
  static void Unregister(CharacterJoint& joint);
  static void JointChanged(CharacterJoint& joint);
  static bool JointConnected(const CharacterJoint& joint);
  // Gravity or the layer matrix changed: every live world takes it in.
  static void SettingsChanged();

  struct Impl;

 private:
  explicit PhysicsWorld(Engine* engine);
  static PhysicsWorld& Acquire(World& world);
  void ReleaseIfEmpty();

  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
