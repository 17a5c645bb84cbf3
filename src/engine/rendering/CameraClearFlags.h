#pragma once
// What a camera clears its viewport to before drawing. Stored as a 32-bit integer in content.

namespace engine {

enum class CameraClearFlags : int {
  Skybox = 0,      // the sky
  SolidColor = 1,  // the camera's background colour
  DepthOnly = 2,   // keep colour, clear depth: draws over cameras of lower depth
  Nothing = 3,     // keep both
};

}  // namespace engine
