#include "engine/physics/internal/SceneIntake.h"

#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyRegistry.h"
#include "engine/physics/internal/ColliderRegistry.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::JointRecord;
using detail::ToBt;

namespace {

bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

}  // namespace

void SceneIntake::ForStep(std::uint64_t step) {
  ApplyLayerChanges();
  Sync(false, step);
}

void SceneIntake::ForQuery(std::uint64_t nextStep) {
  NoteLayerChanges();
  Sync(true, nextStep);
}

void SceneIntake::Sync(bool forQuery, std::uint64_t movedStep) {
  RebuildDirtyShapes();
  SyncBodies(forQuery, movedStep);
  SyncStandalone(forQuery);
  RebuildDirtyShapes();  // scale changes found above
}

void SceneIntake::MarkShapeDirty(ColliderRecord& r) {
  if (r.shapeDirty) return;
  r.shapeDirty = true;
  m_dirtyShapes.push_back(r.handle);
}

void SceneIntake::AddMove(Rigidbody& body) {
  m_pendingMoves.emplace_back(&body);
}

// Queries filter by the new layer at once; pairs are sorted out at the next step.
void SceneIntake::NoteLayerChanges() {
  for (const auto& up : m_colliders.all()) {
    ColliderRecord& r = *up;
    const int layer = r.node->layer();
    if (layer == r.layer) continue;
    r.layer = layer;
    if (r.object)
      detail::UpdateStandaloneTag(r);
    else if (r.body)
      detail::UpdateBodyTag(*r.body);
    m_layerChanged.push_back(r.handle);
  }
}

void SceneIntake::ApplyLayerChanges() {
  NoteLayerChanges();
  std::vector<Handle<Collider>> changed = std::move(m_layerChanged);
  m_layerChanged.clear();
  for (const Handle<Collider>& handle : changed) {
    ColliderRecord* found = ColliderRegistry::RecordOf(handle);
    if (!found) continue;
    ColliderRecord& r = *found;
    if (r.object) {
      m_dynamics.refreshBroadphaseProxy(r.object.get());
      if (r.body)
        r.object->activate(true);
      else
        m_colliders.TouchStatic(r);
    } else if (r.body) {
      m_dynamics.refreshBroadphaseProxy(r.body->body.get());
      r.body->body->activate(true);
    }
    m_contacts.EndPairsOfUnless(r, detail::CollidersMayTouch);
  }
}

void SceneIntake::RebuildDirtyShapes() {
  if (m_dirtyShapes.empty()) return;
  std::vector<Handle<Collider>> dirty = std::move(m_dirtyShapes);
  m_dirtyShapes.clear();
  for (const Handle<Collider>& handle : dirty) {
    ColliderRecord* found = ColliderRegistry::RecordOf(handle);
    if (!found) continue;
    ColliderRecord& r = *found;
    if (!r.shapeDirty) continue;
    r.shapeDirty = false;
    // Bullet may still point at the old shape until the object or body is rebuilt.
    detail::ShapeHolder old = std::move(r.shape);
    const bool part = r.body && r.childIndex >= 0;
    m_colliders.RemoveStandalone(r);
    detail::BuildColliderShape(r, WorldPoseOf(*r.node).scale);
    if (part)
      m_bodies.Rebuild(*r.body);
    else
      m_colliders.Place(r);
  }
}

void SceneIntake::ApplyPendingMoves() {
  std::vector<Handle<Rigidbody>> moves = std::move(m_pendingMoves);
  m_pendingMoves.clear();
  for (const Handle<Rigidbody>& handle : moves) {
    Rigidbody* rb = handle.Get();
    if (!rb || !*rb->m_record) continue;
    Node& node = rb->node();
    const NodePose now = WorldPoseOf(node);
    SetWorldPose(node, rb->m_movePosition->value_or(now.position),
                 rb->m_moveRotation->value_or(now.rotation));
    rb->m_movePosition->reset();
    rb->m_moveRotation->reset();
  }
}

// Kinematic bodies follow their nodes; a dynamic body whose node was placed by hand is
// teleported there. Queries between steps look at the kinematic bodies only: nothing but the
// game's own code moves a dynamic node between steps, and the next step takes that in.
void SceneIntake::SyncBodies(bool forQuery, std::uint64_t movedStep) {
  if (!forQuery) ApplyPendingMoves();
  for (BodyRecord* one : m_bodies.kinematic()) {
    BodyRecord& b = *one;
    if (!b.inWorld || Dormant(b)) continue;
    btRigidBody& body = *b.body;
    const NodePose pose = WorldPoseOf(*b.node);
    CheckScale(b, pose);
    if (b.hasDescendantColliders) FollowChildNodes(b, pose);
    const btTransform t = ToBt(pose) * b.comOffset;
    if (SameTransform(t, body.getWorldTransform())) continue;
    // Bullet derives the kinematic velocity from the motion state at the step.
    b.motion->setWorldTransform(t);
    body.setWorldTransform(t);
    body.activate(true);
    if (forQuery) m_dynamics.updateSingleAabb(&body);
    b.movedStep = movedStep;  // this step, or the next one after a query
  }
  if (forQuery) return;
  for (const auto& up : m_bodies.all()) {
    BodyRecord& b = *up;
    if (!b.inWorld || b.kinematic) continue;
    const Node& node = *b.node;
    const Transform& tr = node.transform();
    if (tr.localPosition() == b.lastLocalPosition && tr.localRotation() == b.lastLocalRotation &&
        node.parent() == b.lastParent)
      continue;
    // Someone placed the node: the body goes there, keeping its velocity.
    const NodePose pose = WorldPoseOf(node);
    CheckScale(b, pose);
    const btTransform t = ToBt(pose) * b.comOffset;
    b.body->setCenterOfMassTransform(t);
    b.motion->setWorldTransform(t);
    b.body->activate(true);
    m_dynamics.updateSingleAabb(b.body.get());
    BodyRegistry::RememberLocal(b);
  }
}

// A kinematic body that nothing can touch and that holds no moving body needs no updates.
bool SceneIntake::Dormant(const BodyRecord& b) {
  if (!b.colliders.empty()) return false;
  for (const JointRecord* j : b.joints) {
    const BodyRecord* other = j->own == &b ? j->connected : j->own;
    if (other && !other->kinematic) return false;
  }
  return true;
}

void SceneIntake::CheckScale(BodyRecord& b, const NodePose& pose) {
  for (ColliderRecord* c : b.colliders)
    if (c->node == b.node && !(c->builtScale == pose.scale)) MarkShapeDirty(*c);
}

// A kinematic body's colliders on animated child nodes move with those nodes.
void SceneIntake::FollowChildNodes(BodyRecord& b, const NodePose& bodyPose) {
  const btTransform toBody = ToBt(bodyPose).inverse();
  const btTransform toPrincipal = b.comOffset.inverse();
  bool changed = false;
  for (ColliderRecord* c : b.colliders) {
    const Node& n = c->component->node();
    if (&n == &b.component->node()) continue;
    const NodePose pose = WorldPoseOf(n);
    if (!(pose.scale == c->builtScale)) MarkShapeDirty(*c);
    const btTransform inBody = toBody * ToBt(pose);
    if (SameTransform(inBody, c->inBody)) continue;
    c->inBody = inBody;
    if (c->childIndex >= 0) {
      b.compound->updateChildTransform(c->childIndex, toPrincipal * inBody * c->shape.offset, false);
      changed = true;
    }
  }
  if (changed) b.compound->recalculateLocalAabb();
}

void SceneIntake::SyncStandalone(bool forQuery) {
  for (ColliderRecord* one : m_colliders.standalone()) {
    ColliderRecord& r = *one;
    if (r.body) {
      const btTransform t = detail::BodyNodeTransform(*r.body) * r.inBody * r.shape.offset;
      if (!SameTransform(t, r.object->getWorldTransform())) {
        r.object->setWorldTransform(t);
        if (forQuery) m_dynamics.updateSingleAabb(r.object.get());
      }
      r.object->forceActivationState(r.body->body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
      continue;
    }
    const NodePose pose = WorldPoseOf(*r.node);
    if (pose.position == r.lastPose.position && pose.rotation == r.lastPose.rotation &&
        pose.scale == r.lastPose.scale)
      continue;
    if (!(pose.scale == r.builtScale)) MarkShapeDirty(r);
    detail::WakeAround(m_broadphase, *r.object);
    r.lastPose = pose;
    r.object->setWorldTransform(ToBt(pose) * r.shape.offset);
    m_dynamics.updateSingleAabb(r.object.get());
    m_colliders.TouchStatic(r);
  }
}

}  // namespace engine
