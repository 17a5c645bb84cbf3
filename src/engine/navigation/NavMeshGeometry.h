#pragma once
// NavMeshGeometry: what a bake reads, in world space (metres). Triangles carry an area id (0..15)
// or kUnwalkable; volumes name the places whose floor the bake must remove, because the
// rasteriser sees surfaces only and would otherwise leave a walkable floor inside a closed box or
// under a flat "not walkable" patch.
//
// Triangles face the side from which their corners run clockwise (Y-up, left-handed world): seen
// from above, a walkable ground triangle goes clockwise. Only triangles facing up within the slope
// limit become walkable.
//
// Plain data: build it on any thread, but one thread at a time.

#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

// A box in some node's local space (optionally cut down to a ring around its local Y axis),
// placed in the world by position, rotation and scale.
struct NavMeshVolume {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();  // every component non-zero
  Vec3 localMin;
  Vec3 localMax;
  // When outerRadius > 0, a point must also lie innerRadius..outerRadius (metres, local units)
  // from the local Y axis.
  float innerRadius = 0;
  float outerRadius = 0;

  bool Contains(Vec3 world) const;
  // World-space bounds of the volume (the box's eight corners).
  void WorldBounds(Vec3& min, Vec3& max) const;
};

class NavMeshGeometry {
 public:
  static constexpr int kUnwalkable = -1;

  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, int area);
  void AddVolume(const NavMeshVolume& volume) { m_volumes.push_back(volume); }
  void Clear();

  bool empty() const { return m_areas.empty(); }
  int triangleCount() const { return static_cast<int>(m_areas.size()); }
  int vertexCount() const { return static_cast<int>(m_vertices.size() / 3); }
  // x, y, z per vertex; three vertex indices per triangle; one area per triangle.
  const std::vector<float>& vertices() const { return m_vertices; }
  const std::vector<int>& indices() const { return m_indices; }
  const std::vector<int>& areas() const { return m_areas; }
  const std::vector<NavMeshVolume>& volumes() const { return m_volumes; }

 private:
  std::vector<float> m_vertices;
  std::vector<int> m_indices;
  std::vector<int> m_areas;
  std::vector<NavMeshVolume> m_volumes;
};

}  // namespace engine
