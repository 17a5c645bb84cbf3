/*
 * Advances the axis before the base class runs, so the offset it reads through EffectiveOffset
 * already has this update's heading.
 */
#include "engine/vcam/OrbitalTransposer.h"

namespace engine {

Vec3 OrbitalTransposer::ComputePosition(Vec3 current, const Node& target, float seconds, bool snap) {
  horizontalAxis.Update(seconds);
  return Transposer::ComputePosition(current, target, seconds, snap);
}

Vec3 OrbitalTransposer::EffectiveOffset() const {
  return Quat::AngleAxis(horizontalAxis.value, Vec3::Up()) * followOffset;
}

}  // namespace engine
