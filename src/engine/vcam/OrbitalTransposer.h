#pragma once
// OrbitalTransposer: a Transposer whose offset turns about the binding frame's up axis by the
// horizontal axis value (degrees). The axis advances each camera update from its input value; the
// game sets horizontalAxis.inputAxisValue every frame to keep the orbit going.
//
//   orbital->horizontalAxis.value = orbital->horizontalAxis.maxValue;  // jump to the far end
//
// Threading: main thread only.

#include "engine/vcam/AxisState.h"
#include "engine/vcam/Transposer.h"

namespace engine {

class OrbitalTransposer final : public Transposer {
  SPINFORGE_COMPONENT_FULL(OrbitalTransposer, "Engine.OrbitalTransposer")

 public:
  AxisState horizontalAxis;

  Vec3 ComputePosition(Vec3 current, const Node& target, float seconds, bool snap) override;

 protected:
  Vec3 EffectiveOffset() const override;
};

}  // namespace engine
