#pragma once
// NavMeshSource: a piece of static level geometry that the NavMeshSurface above it bakes from.
// The shape lies in the node's local space and follows the node's world transform at bake time;
// moving it later changes nothing until the surface bakes again.
//
//   auto& ring = node.AddComponent<engine::NavMeshSource>();
//   ring.shape = engine::NavMeshSourceShape::Disc;  ring.radius = 34;  ring.innerRadius = 26;
//   ring.area = 9;                                   // found by queries with area mask 1 << 9
//
// Shapes (metres, local space, centred on the node):
//   Box        a solid of size x × y × z. Its top is walkable (when walkable is set); its inside
//              never is, so a closed box leaves no floor island inside it.
//   Quad       a flat rectangle of size x × z in the local XZ plane (size.y unused).
//   Disc       a flat disc of radius in the local XZ plane; innerRadius > 0 makes it a ring.
//   Triangles  vertices and indices (three per triangle). A triangle is walkable only when it
//              faces up: seen from above its corners run clockwise.
//
// Where walkable sources overlap at the same height (within the surface's climb), the higher area
// id wins: a spawn ring (area 9) laid on the ground (area 0) stays area 9.
//
// walkable = false makes an obstacle: nothing on or inside it is walkable. For Box and Triangles
// that is the volume of its local bounds; for Quad, Disc and Triangles, also the floor within the
// surface's climb height above or below them.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class NavMeshGeometry;

enum class NavMeshSourceShape { Box, Quad, Disc, Triangles };

class NavMeshSource : public Component {
  SPINFORGE_COMPONENT_FULL(NavMeshSource, "Engine.NavMeshSource")

 public:
  static constexpr int kMinSegments = 3;
  static constexpr int kMaxSegments = 256;

  NavMeshSourceShape shape = NavMeshSourceShape::Box;
  Vec3 size = Vec3::One();     // metres, each > 0 (Box: x, y, z; Quad: x, z)
  float radius = 0.5f;         // metres, > 0 (Disc)
  float innerRadius = 0;       // metres, 0 <= innerRadius < radius (Disc)
  int segments = 32;           // kMinSegments..kMaxSegments around a disc
  std::vector<Vec3> vertices;  // local space (Triangles)
  std::vector<int> indices;    // three per triangle, each < vertices.size() (Triangles)
  int area = 0;                // 0..15; see NavMesh.h for why no higher
  bool walkable = true;

  // Adds this source, in world space, to geometry. The floor is removed up to climb + cellHeight
  // (metres) above and below an unwalkable Quad, Disc or Triangles source, and cellHeight below a
  // Box (the bake's voxel height: what rounding may move a floor by). On bad data returns false,
  // adds nothing and says in *error what to change.
  bool AppendTo(NavMeshGeometry& geometry, float climb, float cellHeight, std::string* error) const;
};

}  // namespace engine
