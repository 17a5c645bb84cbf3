/*
 * Places volumes in the world and fills the flat arrays a bake reads: Contains takes a world point
 * back into the volume's local space, while WorldBounds takes the local corners out into the
 * world.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool NavMeshVolume::Contains(Vec3 world) const {
  // Undoes the placement backwards: offset, rotation, then scale, which is why no scale component
  // may be zero.
  Vec3 local = rotation.Inverse() * (world - position);
  local = {local.x / scale.x, local.y / scale.y, local.z / scale.z};
  if (local.x < localMin.x || local.y < localMin.y || local.z < localMin.z) return false;
  if (local.x > localMax.x || local.y > localMax.y || local.z > localMax.z) return false;
  if (outerRadius > 0) {
    float r = std::sqrt(local.x * local.x + local.z * local.z);
    if (r < innerRadius || r > outerRadius) return false;
  }
  return true;
}

void NavMeshVolume::WorldBounds(Vec3& min, Vec3& max) const {
  min = {INFINITY, INFINITY, INFINITY};
  max = {-INFINITY, -INFINITY, -INFINITY};
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the side per axis: 5 gives max x, min y, max z.
    Vec3 corner{(i & 1) ? localMax.x : localMin.x, (i & 2) ? localMax.y : localMin.y,
                (i & 4) ? localMax.z : localMin.z};
    Vec3 w = position + rotation * engine::Scale(corner, scale);
    min = {std::min(min.x, w.x), std::min(min.y, w.y), std::min(min.z, w.z)};
    max = {std::max(max.x, w.x), std::max(max.y, w.y), std::max(max.z, w.z)};
  }
}

void NavMeshGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c, int area) {
  // Read before the insert, which moves the count; corners are never shared between triangles.
  int base = vertexCount();
  for (Vec3 v : {a, b, c}) m_vertices.insert(m_vertices.end(), {v.x, v.y, v.z});
  m_indices.insert(m_indices.end(), {base, base + 1, base + 2});
  m_areas.push_back(area);
}

void NavMeshGeometry::Clear() {
  m_vertices.clear();
  m_indices.clear();
  m_areas.clear();
  m_volumes.clear();
}

}  // namespace engine
