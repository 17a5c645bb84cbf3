/*
 * Switches a set of bodies between kinematic and simulated as one. Creation and SetSimulated both
 * go through Apply, which pushes the current flag to each body that still exists.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Ragdoll::SetSimulated(bool simulated) {
  m_simulated = simulated;
  Apply();
}

bool Ragdoll::IsSettled(float maxSpeed, float maxAngularSpeed) const {
  for (const auto& handle : m_bodies) {
    const Rigidbody* body = handle.Get();
    // Destroyed and sleeping bodies count as settled, so an empty set gives true.
    if (!body || body->IsSleeping()) continue;
    if (body->velocity().Length() >= maxSpeed || body->angularVelocity().Length() >= maxAngularSpeed)
      return false;
  }
  return true;
}

void Ragdoll::OnCreate() {
  if (m_bodies.empty()) {
    for (const auto& child : node().children())
      for (Rigidbody* body : child->GetComponentsInChildren<Rigidbody>(true)) m_bodies.emplace_back(body);
  }
  Apply();
}

void Ragdoll::RemapReferences(const ObjectRemap& remap) {
  for (auto& body : m_bodies) remap.Apply(body);
}

void Ragdoll::Apply() {
  for (const auto& handle : m_bodies) {
    Rigidbody* body = handle.Get();
    if (!body) continue;
    body->SetIsKinematic(!m_simulated);
    body->SetUseGravity(m_simulated);
    // Runs even when both setters found nothing to change, so a repeated SetSimulated(true) still
    // wakes sleeping bodies.
    if (m_simulated) body->WakeUp();
  }
}

}  // namespace engine
