/*
 * Changes gravity and layer pairs, returning false when nothing changed so that callers can skip
 * the follow-up work.
 */
#include "engine/physics/PhysicsSettings.h"

namespace engine {

bool PhysicsSettings::SetGravity(Vec3 metresPerSecondSquared) {
  if (metresPerSecondSquared == m_gravity) return false;
  m_gravity = metresPerSecondSquared;
  return true;
}

bool PhysicsSettings::SetLayersCollide(int layerA, int layerB, bool collide) {
  // Testing one row is enough because both are always written together: for layers 3 and 8, row 3
  // changes bit 8 and row 8 changes bit 3.
  if (layersCollide(layerA, layerB) == collide) return false;
  if (collide) {
    m_rows[layerA] |= 1u << layerB;
    m_rows[layerB] |= 1u << layerA;
  } else {
    m_rows[layerA] &= ~(1u << layerB);
    m_rows[layerB] &= ~(1u << layerA);
  }
  return true;
}

}  // namespace engine
