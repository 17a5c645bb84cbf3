#include "engine/physics/internal/StepRunner.h"

#include "engine/physics/internal/BodyRegistry.h"
#include "engine/physics/internal/ColliderRegistry.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/JointSet.h"
#include "engine/physics/internal/SceneIntake.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FromBt;

void StepRunner::Run(float seconds) {
  if (!(seconds > 0)) return;
  m_running = true;
  ++m_steps;
  m_intake.ForStep(m_steps);
  m_processed.clear();
  for (const auto& b : m_bodies.all()) {
    b->tag.activeBefore = b->inWorld && b->body->isActive();
    b->velocityBefore = b->body->getLinearVelocity();
    if (b->tag.activeBefore)
      for (const ColliderRecord* c : b->colliders)
        if (!c->object) m_processed.push_back(c);
  }
  for (ColliderRecord* c : m_colliders.standalone()) {
    c->tag.activeBefore = c->object->isActive();
    if (c->tag.activeBefore) m_processed.push_back(c);
  }

  m_joints.Damp(seconds);
  m_dynamics.stepSimulation(seconds, 0, seconds);

  m_colliders.ResleepTouched();
  WriteBack();
  m_contacts.Update(m_dispatcher, m_steps, m_processed);
  m_running = false;
}

// A dynamic body is where the simulation has it. Its node is written after every step it moved
// in, and also when a node above it moved (a parent body, or the plain node it hangs from),
// since the node would otherwise be carried away from its sleeping body.
void StepRunner::WriteBack() {
  for (BodyRecord* b : m_bodies.ParentsFirst()) {
    if (b->kinematic || !b->inWorld) continue;
    bool write = b->tag.activeBefore || b->body->isActive();
    if (b->parentBody) {
      write = write || b->parentBody->movedStep == m_steps;
    } else if (const Node* parent = b->node->parent()) {
      const NodePose pose = WorldPoseOf(*parent);
      if (!(pose.position == b->lastParentPose.position && pose.rotation == b->lastParentPose.rotation)) {
        write = true;
        b->lastParentPose = pose;
      }
    }
    if (!write) continue;
    const btTransform t = detail::BodyNodeTransform(*b);
    SetWorldPose(*b->node, FromBt(t.getOrigin()), FromBt(t.getRotation()));
    BodyRegistry::RememberLocal(*b);
    b->movedStep = m_steps;
  }
}

}  // namespace engine
