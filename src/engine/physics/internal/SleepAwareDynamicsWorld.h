#pragma once
// SleepAwareDynamicsWorld: internal to engine/physics. It brings in Bullet (through BulletBridge.h):
// include it from .cpp files of this folder only.
//
// Bullet moves every dynamic body's predicted pose each step, asleep or not. A sleeping body has
// no velocity (Bullet zeroes it when the body falls asleep), so its prediction is its pose: with
// thousands of fallen ragdolls that loop is most of a step, and it is skipped for them here.
//
// Sleeping: a body counts as still while its speeds, smoothed over a quarter of a second, stay
// below its sleep thresholds and no single step is more than twice as fast. Bullet's own rule
// (every step below the thresholds) never lets a limb jammed against a joint limit sleep: held
// there by the ground, it creeps, slips and is caught again about once a second, and the single
// step of each slip (3-4 rad/s) restarted the two seconds it needs to fall asleep.
//
// Each step also starts by slowing every moving body to its maximum angular speed (Rigidbody.h).
//
// Continuous sweeps (fast bodies) look for static and kinematic obstacles only. Between two moving
// bodies a sweep that starts touching stops each of them dead, every step, while the joints of a
// tumbling ragdoll keep pulling its limbs into each other: two limbs hung frozen in mid-air. Fast
// bodies still meet each other through the ordinary contacts.

#include "engine/physics/internal/BulletBridge.h"
#include "engine/physics/internal/LayerPairFilter.h"

namespace engine {

class SleepAwareDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  // The world's pair filter, told when a sweep runs; set once after construction.
  LayerPairFilter* filter = nullptr;

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;
  void predictUnconstraintMotion(btScalar timeStep) override;
  void updateActivationState(btScalar timeStep) override;
};

}  // namespace engine
