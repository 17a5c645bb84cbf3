#pragma once
// NavMeshData: one baked navigation mesh and the search state to query it. NavMeshSurface owns
// one per bake; NavMesh and NavMeshAgent query it. Positions in world metres; polygons are named
// by opaque ids that are only meaningful for the data that gave them out (0 is "none").
//
// Threading: main thread only. Queries reuse one search state, so calls must not interleave.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/navigation/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class NavMeshData {
 public:
  // A place on the mesh: the polygon it is on and the point.
  struct Point {
    std::uint64_t polygon = 0;
    Vec3 position;
  };

  // Takes tile data made by the Detour builder (freed by Detour's allocator, even on failure).
  // Null on failure, with *error saying why.
  static std::unique_ptr<NavMeshData> FromTileData(unsigned char* data, int size, int polygonCount,
                                                   std::string* error);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  int polygonCount() const { return m_polygonCount; }

  // Nearest point of a polygon whose flags meet flags, inside the box center ± halfExtents.
  bool FindNearest(Vec3 center, Vec3 halfExtents, std::uint16_t flags, Point& out) const;
  // Area id of a polygon (-1 for none).
  int AreaOf(std::uint64_t polygon) const;
  bool IsValid(std::uint64_t polygon) const;

  // Corners of the path from start to end over polygons meeting flags.
  NavMeshPathStatus FindPath(const Point& start, const Point& end, std::uint16_t flags,
                             std::vector<Vec3>& corners) const;

  // Slides from towards target over the surface, stopping at its edges; the result is on the mesh
  // at the surface's height.
  Point MoveAlongSurface(const Point& from, Vec3 target, std::uint16_t flags) const;

 private:
  NavMeshData() = default;

  dtNavMesh* m_mesh = nullptr;
  dtNavMeshQuery* m_query = nullptr;
  int m_polygonCount = 0;
};

}  // namespace engine
