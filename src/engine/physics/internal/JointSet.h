#pragma once
// JointSet: internal to engine/physics (it brings in Bullet through BulletBridge.h; include it from
// .cpp files of this folder only). The CharacterJoints of one physics world: their records, the
// Bullet constraints that connect their two bodies, the limits and the damping of those, and the
// joints still waiting for a body to be enabled.
//
// A joint is connected while both of its bodies are in the world; the bodies' side (BodyRegistry)
// takes its joints off before it rebuilds a body and puts them back after, since the joint frames
// depend on the centre of mass.
//
// Lifetime: owned by the world's PhysicsWorld::Impl, which calls Clear() while the bodies still
// exist (Bullet reads a constraint's bodies as it lets go of it). Threading: main thread only.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/physics/internal/BulletBridge.h"

namespace engine {

class JointSet {
 public:
  explicit JointSet(btDiscreteDynamicsWorld& dynamics) : m_dynamics(dynamics) {}
  ~JointSet();
  JointSet(const JointSet&) = delete;
  JointSet& operator=(const JointSet&) = delete;

  // Gives the joint its record (the component points at it) and connects it if it can.
  void Add(CharacterJoint& joint, PhysicsWorld& world);
  // Disconnects the joint and drops its record and its recorded rest pose.
  void Remove(detail::JointRecord& j);

  // Connects the joint's bodies unless it is connected already or a body is missing; the pose
  // now becomes the rest pose when the partner is a new one.
  void Connect(detail::JointRecord& j);
  void Disconnect(detail::JointRecord& j);
  // A body arrived: joints that were waiting for one may connect now.
  void ConnectWaiting();
  // Before a step of `seconds`: takes a share of the relative turning out of each moving joint,
  // and lets the limits of a resting limb held far past them give (see Yield in the source).
  void Damp(float seconds);

  // Takes every constraint out of Bullet and drops every record, telling nobody (the world is
  // going away). The bodies must still exist.
  void Clear();

  std::size_t size() const { return m_joints.size(); }
  std::size_t connectedCount() const { return m_connected; }

 private:
  static void ApplyLimits(detail::JointRecord& j);
  static void Yield(detail::JointRecord& j);
  static bool AtLimit(btConeTwistConstraint& c);

  btDiscreteDynamicsWorld& m_dynamics;
  std::vector<std::unique_ptr<detail::JointRecord>> m_joints;
  std::size_t m_connected = 0;
};

}  // namespace engine
