#pragma once
// CameraBody: the part of a virtual camera rig that places the camera relative to its follow
// target. A VirtualCamera uses the first enabled body on its own node; concrete bodies are
// Transposer and OrbitalTransposer.
//
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class CameraBody : public Component {
 public:
  // Where the camera goes this frame, given where it is (metres, world space) and the target.
  // snap: no damping this time (the camera has just gone live or been placed).
  virtual Vec3 ComputePosition(Vec3 current, const Node& target, float seconds, bool snap) = 0;
};

}  // namespace engine
