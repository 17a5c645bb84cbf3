#pragma once
// SleepAwareDynamicsWorld: internal to engine/physics. It brings in Bullet (through BulletBridge.h):
// include it from .cpp files of this folder only.
//
// Bullet moves every dynamic body's predicted pose each step, asleep or not. A sleeping body has
// no velocity (Bullet zeroes it when the body falls asleep), so its prediction is its pose: with
// thousands of fallen ragdolls that loop is most of a step, and it is skipped for them here.
//
// Continuous sweeps (fast bodies) look for static and kinematic obstacles only. Between two moving
// bodies a sweep that starts touching stops each of them dead, every step, while the joints of a
// tumbling ragdoll keep pulling its limbs into each other: two limbs hung frozen in mid-air. Fast
// bodies still meet each other through the ordinary contacts.

#include "engine/physics/BulletBridge.h"
#include "engine/physics/LayerPairFilter.h"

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
};

}  // namespace engine
