#pragma once
// Internal to engine/physics: the state behind a PhysicsWorld. It owns the Bullet world and the
// parts that work on it, each with its own job:
//   ColliderRegistry  colliders' records, the body each belongs to, standalone objects
//   BodyRegistry      bodies' records and their Bullet bodies
//   JointSet          joints' records and constraints
//   SceneIntake       taking in the scene before a step or a query
//   StepRunner        the step itself and writing poses back
//   ContactTracker    the pairs that touch and the calls they owe
//   SceneQueries      overlap, ray and sphere queries
// PhysicsWorld.cpp holds the public operations, which route the components' registration to the
// parts. Lifetime: one per PhysicsWorld. Threading: main thread only, like PhysicsWorld.

#include <cstddef>
#include <cstdint>

#include "engine/core/Subscription.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BodyRegistry.h"
#include "engine/physics/internal/BulletBridge.h"
#include "engine/physics/internal/ColliderRegistry.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/JointSet.h"
#include "engine/physics/internal/LayerPairFilter.h"
#include "engine/physics/internal/LimitedDepenetrationSolver.h"
#include "engine/physics/internal/SceneIntake.h"
#include "engine/physics/internal/SceneQueries.h"
#include "engine/physics/internal/SleepAwareDynamicsWorld.h"
#include "engine/physics/internal/StepRunner.h"

namespace engine {

struct PhysicsWorld::Impl {
  Impl(Engine* owner, const PhysicsSettings& sceneSettings) : engine(owner), settings(sceneSettings) {
    dynamics.setGravity(detail::ToBt(settings.gravity()));
    // Sleeping bodies do not move; refreshing their bounds every step is what costs with many.
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dynamics.filter = &filter;
    dynamics.getDispatchInfo().m_useContinuous = true;
  }
  ~Impl() {
    // Normally empty by now. Constraints go while their bodies still exist (Bullet reads them as it
    // lets go); the registries then take their own objects out as they die.
    contacts.Clear();
    joints.Clear();
  }

  Engine* engine;                   // the one whose frame steps this world; null when it is not stepped
  const PhysicsSettings& settings;  // the scene world's, which outlive this
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  LimitedDepenetrationSolver solver;
  SleepAwareDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  LayerPairFilter filter;
  SceneQueries queries{dynamics};
  ContactTracker contacts;
  JointSet joints{dynamics};
  BodyRegistry bodies{dynamics, broadphase, solver, joints};
  ColliderRegistry colliders{dynamics, broadphase, bodies};
  SceneIntake intake{dynamics, broadphase, contacts, colliders, bodies};
  StepRunner stepper{dynamics, dispatcher, contacts, intake, colliders, bodies, joints};
  std::uint64_t nextOrder = 1;  // registration order of colliders and bodies
  bool destroyPending = false;  // the last component left during a step
  Subscription stepping;

  std::size_t participants() const { return colliders.size() + bodies.size() + joints.size(); }
  // Queries between steps see the scene as the next step will.
  void SyncForQuery() { intake.ForQuery(stepper.stepCount() + 1); }
  // Gravity or the layer matrix changed.
  void ApplySettings();
};

}  // namespace engine
