#pragma once
// BodyRegistry: internal to engine/physics (it brings in Bullet through BulletBridge.h; include it
// from .cpp files of this folder only). The Rigidbodies of one physics world: their records and
// Bullet bodies, built from the colliders attached to them and the component's settings (shape,
// centre of mass, inertia, flags, damping, sleeping, continuous sweeps).
//
// The colliders' side (ColliderRegistry) decides which colliders belong to a body and asks for a
// Rebuild when that changes; this class only reads the attached colliders' records. Rebuilding a
// body takes its joints off and puts them back (JointSet), since their frames depend on the
// centre of mass.
//
// Lifetime: owned by the world's PhysicsWorld::Impl; the joints must outlive it. Threading: main
// thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/internal/BulletBridge.h"

namespace engine {

class JointSet;
class LimitedDepenetrationSolver;

class BodyRegistry {
 public:
  BodyRegistry(btDiscreteDynamicsWorld& dynamics, btBroadphaseInterface& broadphase,
               LimitedDepenetrationSolver& solver, JointSet& joints)
      : m_dynamics(dynamics), m_broadphase(broadphase), m_solver(solver), m_joints(joints) {}
  ~BodyRegistry();
  BodyRegistry(const BodyRegistry&) = delete;
  BodyRegistry& operator=(const BodyRegistry&) = delete;

  // Gives the body its record (the component points at it) and a Bullet body at the node's pose,
  // not yet in the simulation: attach its colliders, then Rebuild. `order`: its place in the
  // world's registration order.
  detail::BodyRecord& Add(Rigidbody& rigidbody, PhysicsWorld& world, std::uint64_t order);
  // Takes the body out of the simulation: its joints disconnect, the component keeps its velocity
  // and what was near it wakes. Its colliders stay attached until the caller moves them.
  void TakeOut(detail::BodyRecord& b);
  // Drops the record of a body that was taken out and has no colliders left.
  void Erase(detail::BodyRecord& b);

  // Rebuilds the body's shape, mass and flags from its colliders and settings, keeping its pose
  // and velocity, and puts it (back) into the simulation.
  void Rebuild(detail::BodyRecord& b);
  // The component's settings that need no rebuild: gravity, drag, sleeping, depenetration.
  void ApplySettings(detail::BodyRecord& b);
  // Gravity or the layer matrix changed: every body in the simulation takes it in.
  void ApplyWorldSettings();
  // The node's local placement as last taken in or written, to see when someone moves it.
  static void RememberLocal(detail::BodyRecord& b);

  // The nearest registered body on the node or above it.
  static detail::BodyRecord* FindBodyFor(const Node& node);
  // The collider node's frame in the body node's frame.
  static btTransform RelativeToBody(const detail::BodyRecord& b, const detail::ColliderRecord& r);

  const std::vector<std::unique_ptr<detail::BodyRecord>>& all() const { return m_bodies; }
  // The kinematic bodies in the simulation, which follow their nodes.
  const std::vector<detail::BodyRecord*>& kinematic() const { return m_kinematic; }
  // Every body, parents before children, each with its nearest body above (parentBody) found.
  const std::vector<detail::BodyRecord*>& ParentsFirst();
  std::size_t size() const { return m_bodies.size(); }

 private:
  btDiscreteDynamicsWorld& m_dynamics;
  btBroadphaseInterface& m_broadphase;
  LimitedDepenetrationSolver& m_solver;
  JointSet& m_joints;
  std::vector<std::unique_ptr<detail::BodyRecord>> m_bodies;
  std::vector<detail::BodyRecord*> m_kinematic;
  std::vector<detail::BodyRecord*> m_byDepth;
  bool m_depthDirty = true;
};

}  // namespace engine
