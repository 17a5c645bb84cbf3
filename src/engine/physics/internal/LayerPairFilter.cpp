/*
 * Screens object pairs for the broadphase: untagged objects and the layer rules refuse a pair
 * first, and the joints are walked only for two non-trigger bodies that got that far.
 */
#include "engine/physics/internal/LayerPairFilter.h"

#include "engine/physics/CharacterJoint.h"

namespace engine {

using detail::BodyRecord;
using detail::JointRecord;
using detail::ObjectTag;

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const ObjectTag* a = detail::TagOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
  const ObjectTag* b = detail::TagOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  if (!a || !b) return false;
  if (!detail::ObjectsMayTouch(*a, *b)) return false;
  if (sweeping && a->dynamic && b->dynamic) return false;
  // Limbs joined without collision never need a pair (Bullet would veto it every step).
  return !(a->body && b->body && !a->trigger && !b->trigger && Joined(*a->body, *b->body));
}

bool LayerPairFilter::Joined(const BodyRecord& a, const BodyRecord& b) {
  // Only a's list is walked, so the answer is the same both ways round only while a joint is
  // listed with both of its bodies.
  for (const JointRecord* j : a.joints)
    if ((j->own == &b || j->connected == &b) && !j->component->enableCollision()) return true;
  return false;
}

}  // namespace engine
