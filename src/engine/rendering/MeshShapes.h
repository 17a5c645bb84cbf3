#pragma once
// MeshShapes: simple procedural meshes (boxes, ground planes) for placeholders, tests and
// benchmarks. Each call builds a new mesh; keep the pointer and share it between renderers so
// they batch into one draw.
//
// Sizes in metres, centred on the origin (the plane lies in y = 0, facing up). Normals are flat
// per face; winding is clockwise seen from the front, as Mesh expects.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/rendering/Mesh.h"

namespace engine {

class MeshShapes {
 public:
  static std::shared_ptr<Mesh> Box(Vec3 size, Color tint = Color::White());
  static std::shared_ptr<Mesh> Plane(float width, float depth, Color tint = Color::White());
};

}  // namespace engine
