/*
 * Places a camera at an offset from its target and closes the gap by exponential decay.
 * ComputePosition builds the binding frame, gets the wanted place through the virtual
 * EffectiveOffset, and damps what remains unless told to snap.
 */
#include "engine/vcam/Transposer.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {
namespace {
// ln(100): after `damping` seconds 1 % of the gap remains.
constexpr float kDampingRate = 4.60517019f;

// Returns the part of delta to cover now. With damping 1, half a second leaves a tenth of the gap,
// and two such steps leave a hundredth, just as one full second does.
float DampAxis(float delta, float dampingSeconds, float seconds) {
  // The negated test also treats a NaN damping as no lag.
  if (!(dampingSeconds > 0)) return delta;
  return delta * (1.0f - std::exp(-kDampingRate * seconds / dampingSeconds));
}
}  // namespace

Quat Transposer::BindingRotation(const Node& target) const {
  switch (bindingMode) {
    case TransposerBindingMode::LockToTarget:
      return target.transform().rotation();
    case TransposerBindingMode::LockToTargetWithWorldUp: {
      Vec3 f = target.transform().forward();
      Vec3 flat{f.x, 0, f.z};
      // Looking straight up or down has no heading; fall back to the world's.
      return flat.SqrLength() > 1e-8f ? Quat::LookRotation(flat, Vec3::Up()) : Quat::Identity();
    }
    case TransposerBindingMode::WorldSpace:
      break;
  }
  return Quat::Identity();
}

Vec3 Transposer::ComputePosition(Vec3 current, const Node& target, float seconds, bool snap) {
  Quat frame = BindingRotation(target);
  Vec3 desired = target.transform().position() + frame * EffectiveOffset();
  if (snap) return desired;
  // The gap is turned into the frame's axes for damping and back afterwards, so the per-axis lag
  // follows the frame.
  Vec3 local = frame.Inverse() * (desired - current);
  Vec3 step{DampAxis(local.x, damping.x, seconds), DampAxis(local.y, damping.y, seconds),
            DampAxis(local.z, damping.z, seconds)};
  return current + frame * step;
}

}  // namespace engine
