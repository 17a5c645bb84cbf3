#pragma once
// Ragdoll: switches a set of bodies together between animated (kinematic, no gravity: they follow
// their nodes) and simulated (dynamic, with gravity: they fall and drive their nodes).
//
// The set is `bodies`; left empty, it is every Rigidbody below this node (not on it: a character's
// own root body stays its own), collected when the component is created. `simulated` is the state
// applied at creation and by SetSimulated. Colliders are left as they are.
//
//   auto& ragdoll = *enemy.GetComponent<engine::Ragdoll>();
//   ragdoll.SetSimulated(true);   // the bodies keep the velocity they had while animated
//
// Threading: main thread only. Destroyed bodies drop out of the set silently.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Rigidbody;

class Ragdoll final : public Component {
  SPINFORGE_COMPONENT_FULL(Ragdoll, "Engine.Ragdoll")

  const std::vector<Handle<Rigidbody>>& bodies() const { return m_bodies; }
  void SetBodies(const std::vector<Handle<Rigidbody>>& bodies) { m_bodies = bodies; }

  bool simulated() const { return m_simulated; }
  void SetSimulated(bool simulated);

  // True when every live body is asleep, or moves slower than maxSpeed (m/s) and turns slower than
  // maxAngularSpeed (rad/s).
  bool IsSettled(float maxSpeed = 0.05f, float maxAngularSpeed = 0.1f) const;

  void OnCreate() override;
  void RemapReferences(const ObjectRemap& remap) override;

 private:
  void Apply();

  std::vector<Handle<Rigidbody>> m_bodies;
  bool m_simulated = false;
};

}  // namespace engine
