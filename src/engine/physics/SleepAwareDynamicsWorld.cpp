/*
 * Flags the pair filter while Bullet's two sweeping stages run, and predicts motion for awake
 * dynamic bodies only.
 */
#include "engine/physics/SleepAwareDynamicsWorld.h"

namespace engine {
namespace {

// Marks the filter as sweeping for as long as it lives.
class Sweeping {
 public:
  explicit Sweeping(LayerPairFilter* filter) : m_filter(filter) {
    if (m_filter) m_filter->sweeping = true;
  }
  ~Sweeping() {
    // Clears the flag instead of restoring its earlier value, so two of these must not nest on one
    // filter.
    if (m_filter) m_filter->sweeping = false;
  }
  Sweeping(const Sweeping&) = delete;
  Sweeping& operator=(const Sweeping&) = delete;

 private:
  LayerPairFilter* m_filter;
};

}  // namespace

void SleepAwareDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  Sweeping sweeping(filter);
  btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
}

void SleepAwareDynamicsWorld::integrateTransforms(btScalar timeStep) {
  Sweeping sweeping(filter);
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

void SleepAwareDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // A body that only wants to deactivate is still predicted; a sleeping one keeps its last
    // interpolation transform.
    if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
    // Damping comes first so that the predicted pose uses the damped velocity.
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

}  // namespace engine
