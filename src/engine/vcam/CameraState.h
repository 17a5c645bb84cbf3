#pragma once
// The pose and lens a virtual camera asks of the real camera: world position (metres), world
// rotation and vertical field of view (degrees).

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

struct CameraState {
  Vec3 position;
  Quat rotation;
  float fieldOfView = 60.0f;
};

}  // namespace engine
