#pragma once
// Transposer: keeps the camera at followOffset from its follow target. The offset is read in the
// binding frame: the target's full rotation (LockToTarget), its heading only
// (LockToTargetWithWorldUp, so a target that pitches or rolls does not tip the camera), or the
// world axes (WorldSpace).
//
// damping is per axis of the binding frame, in seconds to cover about 99 % of the way to the
// wanted place (0: no lag); it does not depend on the frame rate.
//
// Units: metres, seconds. Threading: main thread only.

#include "engine/core/Quaternion.h"
#include "engine/vcam/CameraBody.h"

namespace engine {

enum class TransposerBindingMode : int { LockToTarget = 0, LockToTargetWithWorldUp = 1, WorldSpace = 2 };

class Transposer : public CameraBody {
  SPINFORGE_COMPONENT_FULL(Transposer, "Engine.Transposer")

 public:
  TransposerBindingMode bindingMode = TransposerBindingMode::LockToTargetWithWorldUp;
  Vec3 followOffset{0, 0, -10};
  Vec3 damping{1, 1, 1};

  Vec3 ComputePosition(Vec3 current, const Node& target, float seconds, bool snap) override;
  // The binding frame's rotation for this target.
  Quat BindingRotation(const Node& target) const;

 protected:
  // The offset in the binding frame; an orbit turns it about the frame's up.
  virtual Vec3 EffectiveOffset() const { return followOffset; }
};

}  // namespace engine
