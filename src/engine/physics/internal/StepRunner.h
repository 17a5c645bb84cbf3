#pragma once
// StepRunner: internal to engine/physics (it brings in Bullet through BulletBridge.h; include it from
// .cpp files of this folder only). One physics step of a world, in this order: take in the scene
// (SceneIntake), note which objects Bullet will look at, damp the joints, advance Bullet, put the
// static colliders woken for the step back to sleep, write the moved dynamic bodies back to their
// nodes (parents before children), and deliver the contacts that began and ended (ContactTracker).
//
// Handlers called during a step (contacts, pairs ended by layer changes) may destroy anything,
// the world's last component included: the world checks running() and defers its own end.
//
// Lifetime: owned by the world's PhysicsWorld::Impl, after the parts it drives. Threading: main
// thread only.

#include <cstdint>
#include <vector>

#include "engine/physics/internal/BulletBridge.h"

namespace engine {

class BodyRegistry;
class ColliderRegistry;
class ContactTracker;
class JointSet;
class SceneIntake;

class StepRunner {
 public:
  StepRunner(btDiscreteDynamicsWorld& dynamics, btDispatcher& dispatcher, ContactTracker& contacts,
             SceneIntake& intake, ColliderRegistry& colliders, BodyRegistry& bodies, JointSet& joints)
      : m_dynamics(dynamics),
        m_dispatcher(dispatcher),
        m_contacts(contacts),
        m_intake(intake),
        m_colliders(colliders),
        m_bodies(bodies),
        m_joints(joints) {}
  StepRunner(const StepRunner&) = delete;
  StepRunner& operator=(const StepRunner&) = delete;

  // One step of `seconds`; nothing happens unless seconds > 0.
  void Run(float seconds);

  bool running() const { return m_running; }
  // Steps run so far; the number of the step running now while running().
  std::uint64_t stepCount() const { return m_steps; }

 private:
  void WriteBack();

  btDiscreteDynamicsWorld& m_dynamics;
  btDispatcher& m_dispatcher;
  ContactTracker& m_contacts;
  SceneIntake& m_intake;
  ColliderRegistry& m_colliders;
  BodyRegistry& m_bodies;
  JointSet& m_joints;
  std::vector<const detail::ColliderRecord*> m_processed;  // colliders whose objects the step looked at
  std::uint64_t m_steps = 0;
  bool m_running = false;
};

}  // namespace engine
