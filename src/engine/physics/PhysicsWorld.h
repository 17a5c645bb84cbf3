#pragma once
// PhysicsWorld: the simulation behind one scene World. It exists while the world holds anything
// physical: the first enabled Collider, Rigidbody or CharacterJoint creates it and the last one to
// go takes it away. It is part of its World's own state (World::State), with the world's gravity
// and layer matrix (PhysicsSettings.h): it never outlives its World, and the engine whose frame
// steps it destroys the World first. Two worlds never see each other's bodies.
//
// Each physics step of the engine (FramePhase::PhysicsStep, every fixed step, after FixedUpdate
// hooks) it: takes in node transforms and layers changed since the last step, advances the
// simulation by the fixed step, writes the moved dynamic bodies back to their nodes, and tells the
// colliders' nodes about contacts that began and ended (see Collider.h).
//
// The engine that steps a world's physics is the one current (Engine::Current()) when its first
// physics component is enabled, which must be the world's own engine; physics components enabled
// in another engine's world are logged and stay still.
//
// Game code uses the components and Physics.h; this class is for the components themselves, for
// tests and for benchmarks. Threading: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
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

  // A scene world's gravity and layer matrix: the defaults until the world has changed them.
  static const PhysicsSettings& SettingsOf(const World& world);
  // For changing them: made on first use, kept for the world's life. Call SettingsChanged after.
  static PhysicsSettings& EditSettings(World& world);
  // The world's gravity or layer matrix changed: its physics world, if it has one, takes it in now.
  static void SettingsChanged(World& world);
  // This physics world's own (its scene world's).
  const PhysicsSettings& settings() const { return *m_settings; }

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

  struct Impl;

 private:
  // What a scene world keeps of physics (World::State): its settings and, while anything physical
  // is in it, its PhysicsWorld.
  struct SceneState;

  PhysicsWorld(Engine* engine, World& scene, const PhysicsSettings& settings);
  static PhysicsWorld& Acquire(World& world);
  void ReleaseIfEmpty();

  World* m_scene;
  const PhysicsSettings* m_settings;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
