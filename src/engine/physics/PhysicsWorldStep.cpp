#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FromBt;
using detail::ToBt;

namespace {

bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

}  // namespace

// Layers are plain node fields with no notification: look for changes before each step and
// query. Queries filter by the new layer at once; pairs are sorted out at the next step.
void PhysicsWorld::Impl::NoteLayerChanges() {
  for (const auto& up : colliders) {
    ColliderRecord& r = *up;
    const int layer = r.node->layer();
    if (layer == r.layer) continue;
    r.layer = layer;
    if (r.object)
      UpdateStandaloneTag(r);
    else if (r.body)
      UpdateBodyTag(*r.body);
    layerChanged.push_back(r.handle);
  }
}

void PhysicsWorld::Impl::ApplyLayerChanges() {
  NoteLayerChanges();
  std::vector<Handle<Collider>> changed = std::move(layerChanged);
  layerChanged.clear();
  for (const Handle<Collider>& handle : changed) {
    Collider* c = handle.Get();
    if (!c || !*c->m_record) continue;
    ColliderRecord& r = **c->m_record;
    if (r.object) {
      dynamics.refreshBroadphaseProxy(r.object.get());
      if (r.body)
        r.object->activate(true);
      else
        TouchStatic(r);
    } else if (r.body) {
      dynamics.refreshBroadphaseProxy(r.body->body.get());
      r.body->body->activate(true);
    }
    contacts.EndPairsOfUnless(r, detail::CollidersMayTouch);
  }
}

void PhysicsWorld::Impl::RebuildDirtyShapes() {
  if (dirtyShapes.empty()) return;
  std::vector<Handle<Collider>> dirty = std::move(dirtyShapes);
  dirtyShapes.clear();
  for (const Handle<Collider>& handle : dirty) {
    Collider* c = handle.Get();
    if (!c || !*c->m_record) continue;
    ColliderRecord& r = **c->m_record;
    if (!r.shapeDirty) continue;
    r.shapeDirty = false;
    // Bullet may still point at the old shape until the object or body is rebuilt.
    detail::ShapeHolder old = std::move(r.shape);
    const bool part = r.body && r.childIndex >= 0;
    RemoveStandalone(r);
    BuildShape(r, WorldPoseOf(c->node()).scale);
    if (part)
      RebuildBody(*r.body);
    else
      Place(r);
  }
}

void PhysicsWorld::Impl::MarkShapeDirty(ColliderRecord& r) {
  if (r.shapeDirty) return;
  r.shapeDirty = true;
  dirtyShapes.push_back(r.handle);
}

void PhysicsWorld::Impl::ApplyPendingMoves() {
  std::vector<Handle<Rigidbody>> moves = std::move(pendingMoves);
  pendingMoves.clear();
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
void PhysicsWorld::Impl::SyncBodies(bool forQuery) {
  if (!forQuery) ApplyPendingMoves();
  for (BodyRecord* one : kinematic) {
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
    if (forQuery) dynamics.updateSingleAabb(&body);
    b.movedStep = forQuery ? steps + 1 : steps;  // this step, or the next one after a query
  }
  if (forQuery) return;
  for (const auto& up : bodies) {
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
    dynamics.updateSingleAabb(b.body.get());
    RememberLocal(b);
  }
}

void PhysicsWorld::Impl::CheckScale(BodyRecord& b, const NodePose& pose) {
  for (ColliderRecord* c : b.colliders)
    if (c->node == b.node && !(c->builtScale == pose.scale)) MarkShapeDirty(*c);
}

// A kinematic body's colliders on animated child nodes move with those nodes.
void PhysicsWorld::Impl::FollowChildNodes(BodyRecord& b, const NodePose& bodyPose) {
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

void PhysicsWorld::Impl::SyncStandalone(bool forQuery) {
  for (ColliderRecord* one : standalone) {
    ColliderRecord& r = *one;
    if (r.body) {
      const btTransform t = BodyNodeTransform(*r.body) * r.inBody * r.shape.offset;
      if (!SameTransform(t, r.object->getWorldTransform())) {
        r.object->setWorldTransform(t);
        if (forQuery) dynamics.updateSingleAabb(r.object.get());
      }
      r.object->forceActivationState(r.body->body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
      continue;
    }
    const NodePose pose = WorldPoseOf(*r.node);
    if (pose.position == r.lastPose.position && pose.rotation == r.lastPose.rotation &&
        pose.scale == r.lastPose.scale)
      continue;
    if (!(pose.scale == r.builtScale)) MarkShapeDirty(r);
    WakeAround(*r.object);
    r.lastPose = pose;
    r.object->setWorldTransform(ToBt(pose) * r.shape.offset);
    dynamics.updateSingleAabb(r.object.get());
    TouchStatic(r);
  }
}

void PhysicsWorld::Impl::Sync(bool forQuery) {
  if (forQuery) NoteLayerChanges();
  RebuildDirtyShapes();
  SyncBodies(forQuery);
  SyncStandalone(forQuery);
  RebuildDirtyShapes();  // scale changes found above
}

void PhysicsWorld::Impl::Step(float seconds) {
  if (!(seconds > 0)) return;
  inStep = true;
  ++steps;
  ApplyLayerChanges();
  Sync(false);
  processed.clear();
  for (const auto& b : bodies) {
    b->tag.activeBefore = b->inWorld && b->body->isActive();
    b->velocityBefore = b->body->getLinearVelocity();
    if (b->tag.activeBefore)
      for (const ColliderRecord* c : b->colliders)
        if (!c->object) processed.push_back(c);
  }
  for (ColliderRecord* c : standalone) {
    c->tag.activeBefore = c->object->isActive();
    if (c->tag.activeBefore) processed.push_back(c);
  }

  DampJoints(seconds);
  dynamics.stepSimulation(seconds, 0, seconds);

  for (const Handle<Collider>& handle : resleep)
    if (Collider* c = handle.Get(); c && *c->m_record && (*c->m_record)->object && !(*c->m_record)->body)
      (*c->m_record)->object->setActivationState(ISLAND_SLEEPING);
  resleep.clear();
  WriteBack();
  contacts.Update(dispatcher, steps, processed);
  inStep = false;
}

void PhysicsWorld::Impl::SortByDepth() {
  byDepth.clear();
  for (const auto& b : bodies) byDepth.push_back(b.get());
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
  for (BodyRecord* b : byDepth) {
    const Node* parent = b->node->parent();
    b->parentBody = parent ? FindBodyFor(*parent) : nullptr;
    if (!b->parentBody && parent) b->lastParentPose = WorldPoseOf(*parent);
  }
  depthDirty = false;
}

// A dynamic body is where the simulation has it. Its node is written after every step it moved
// in, and also when a node above it moved (a parent body, or the plain node it hangs from),
// since the node would otherwise be carried away from its sleeping body.
void PhysicsWorld::Impl::WriteBack() {
  if (depthDirty) SortByDepth();
  for (BodyRecord* b : byDepth) {
    if (b->kinematic || !b->inWorld) continue;
    bool write = b->tag.activeBefore || b->body->isActive();
    if (b->parentBody) {
      write = write || b->parentBody->movedStep == steps;
    } else if (const Node* parent = b->node->parent()) {
      const NodePose pose = WorldPoseOf(*parent);
      if (!(pose.position == b->lastParentPose.position && pose.rotation == b->lastParentPose.rotation)) {
        write = true;
        b->lastParentPose = pose;
      }
    }
    if (!write) continue;
    const btTransform t = BodyNodeTransform(*b);
    SetWorldPose(*b->node, FromBt(t.getOrigin()), FromBt(t.getRotation()));
    RememberLocal(*b);
    b->movedStep = steps;
  }
}

void PhysicsWorld::Impl::ApplySettings() {
  dynamics.setGravity(ToBt(Physics::gravity()));
  for (const auto& b : bodies) {
    if (!b->inWorld) continue;
    ApplyBodySettings(*b);
    UpdateBodyTag(*b);
    dynamics.refreshBroadphaseProxy(b->body.get());
    if (!b->kinematic) b->body->activate(true);
  }
  for (const auto& c : colliders) {
    if (!c->object) continue;
    UpdateStandaloneTag(*c);
    dynamics.refreshBroadphaseProxy(c->object.get());
    if (!c->body) TouchStatic(*c);
  }
  contacts.EndPairsUnless(detail::CollidersMayTouch);
}

}  // namespace engine
