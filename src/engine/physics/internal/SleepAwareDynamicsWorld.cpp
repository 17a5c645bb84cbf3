/*
 * Changes four phases of Bullet's discrete step. The predictive contacts and the integration run
 * Bullet's own code with the pair filter marked as sweeping. The other two replace Bullet's loops
 * over the non-static bodies: one caps spin, damps and predicts before the solver, the other
 * decides at the end of the step who may fall asleep. Both find a body's settings and smoothed
 * speeds through its tag.
 */
#include "engine/physics/internal/SleepAwareDynamicsWorld.h"

#include <cmath>

namespace engine {
namespace {

// Marks the filter as sweeping for as long as it lives.
class Sweeping {
 public:
  explicit Sweeping(LayerPairFilter* filter) : m_filter(filter) {
    if (m_filter) m_filter->sweeping = true;
  }
  // The flag is cleared, not restored to an earlier value, so these scopes must not nest.
  ~Sweeping() {
    if (m_filter) m_filter->sweeping = false;
  }
  // A copy's destructor would clear the flag while the first sweep is still running.
  Sweeping(const Sweeping&) = delete;
  Sweeping& operator=(const Sweeping&) = delete;

 private:
  LayerPairFilter* m_filter;
};

constexpr btScalar kCalmSeconds = 0.25f;  // time constant of the smoothed speeds
constexpr btScalar kPeakShare = 2.0f;     // a single step this many times the threshold counts as moving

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
    if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
    // Before the solver, so that joints and contacts are solved for the turn the body keeps.
    if (const detail::ObjectTag* tag = detail::TagOf(body); tag && tag->body) {
      const btScalar cap = tag->body->maxAngularSpeed;
      const btVector3 w = body->getAngularVelocity();
      const btScalar speed2 = w.length2();
      // Comparing squares saves the root for bodies under the cap, and speed2 is above 0 whenever
      // the division runs. With a cap of 7, a spin of 14 is halved and keeps its axis.
      if (speed2 > cap * cap) body->setAngularVelocity(w * (cap / std::sqrt(speed2)));
    }
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

void SleepAwareDynamicsWorld::updateActivationState(btScalar timeStep) {
  // Weight of the newest speed, derived from the step length so that smoothing takes the same time
  // at any rate: a step of 0.02 s gives 1 - exp(-0.08), about 0.077.
  const btScalar share = 1.0f - std::exp(-timeStep / kCalmSeconds);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body) continue;
    detail::ObjectTag* tag = detail::TagOf(body);
    detail::BodyRecord* record = tag ? tag->body : nullptr;
    const int state = body->getActivationState();
    if (!record || body->isStaticOrKinematicObject()) {
      body->updateDeactivation(timeStep);
    } else if (state == ISLAND_SLEEPING) {
      // A woken body starts its averages from rest, not from the speeds it had before sleeping.
      record->calmSpeed = record->calmTurn = 0;
    } else if (state != DISABLE_DEACTIVATION) {
      const btScalar speed = body->getLinearVelocity().length();
      const btScalar turn = body->getAngularVelocity().length();
      record->calmSpeed += share * (speed - record->calmSpeed);
      record->calmTurn += share * (turn - record->calmTurn);
      const btScalar linear = body->getLinearSleepingThreshold();
      const btScalar angular = body->getAngularSleepingThreshold();
      const bool still = record->calmSpeed < linear && record->calmTurn < angular &&
                         speed < kPeakShare * linear && turn < kPeakShare * angular;
      if (still) {
        body->setDeactivationTime(body->getDeactivationTime() + timeStep);
      } else {
        body->setDeactivationTime(0);
        // Leaves WANTS_DEACTIVATION, for which wantsSleeping() answers true whatever the timer
        // says; the last branch below then makes the body active.
        body->setActivationState(0);
      }
    }
    // From here on as Bullet does it.
    if (body->wantsSleeping()) {
      if (body->isStaticOrKinematicObject()) {
        body->setActivationState(ISLAND_SLEEPING);
      } else {
        // A dynamic body only asks for sleep here. Bullet's island pass grants it once the whole
        // island agrees, and the velocities are zeroed when this loop next meets the body asleep.
        if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
        if (body->getActivationState() == ISLAND_SLEEPING) {
          body->setAngularVelocity(btVector3(0, 0, 0));
          body->setLinearVelocity(btVector3(0, 0, 0));
        }
      }
    } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
      body->setActivationState(ACTIVE_TAG);
    }
  }
}

}  // namespace engine
