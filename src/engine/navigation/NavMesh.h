#pragma once
// NavMesh: queries over the navigation meshes of every enabled, baked NavMeshSurface of the current
// engine's world (Engine::Current().world()); without an engine they find nothing.
//
// Areas and masks: every walkable polygon has an area id 0..15, authored on the NavMeshSource it
// came from. An area mask selects areas by bit: bit i selects area i, so 1 << 9 (512) selects the
// spawn area 9 only and kAllAreas selects every area. Polygon flags are 16 bits and each area owns
// one, which is why there are no areas above 15: a mask with any bit above 15 set (other than
// kAllAreas) is rejected with a logged message that says so, and the query finds nothing.
//
//   engine::NavMeshHit hit;
//   if (engine::NavMesh::FindNearestPoint(spot, 4.0f, 1 << 9, hit)) spot = hit.position;
//
// Threading: main thread only. Results are copies; nothing refers into a mesh after the call.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class NavMeshSurface;

struct NavMeshHit {
  bool hit = false;
  Vec3 position;                                            // on the mesh, metres
  float distance = std::numeric_limits<float>::infinity();  // from the query point, metres
  int area = -1;                                            // 0..15 when hit
};

enum class NavMeshPathStatus {
  Complete,  // ends at the destination (or its nearest point on the mesh)
  Partial,   // the destination is unreachable; ends at the reachable point nearest to it
  Invalid,   // no path: start or destination off the mesh
};

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
  // Where the path turns, from its start to its end (both included), on the mesh; metres.
  std::vector<Vec3> corners;
  // Sum of the straight pieces between corners, metres; 0 without corners.
  float Length() const;
};

class NavMesh {
 public:
  static constexpr int kMaxArea = 15;
  static constexpr int kAllAreas = -1;
  // How far from the mesh a path's start (and an agent's own position) may be, metres.
  static constexpr float kStartRangeHorizontal = 2.0f;
  static constexpr float kStartRangeVertical = 4.0f;
  // How far from the mesh a destination may be; it moves to its nearest point on the mesh.
  static constexpr float kDestinationRangeHorizontal = 10.0f;
  static constexpr float kDestinationRangeVertical = 4.0f;

  // The point of the mesh nearest to position, no farther than maxDistance (metres, straight-line
  // distance), on a polygon of an area in areaMask. False, with hit reset, when there is none.
  static bool FindNearestPoint(Vec3 position, float maxDistance, int areaMask, NavMeshHit& hit);

  // A path over polygons of areas in areaMask from near from to near to (see the ranges above),
  // on the surface nearest to from. Returns false (status Invalid) when either end is off the mesh;
  // true for a complete or partial path.
  static bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);

  // The polygon flags that areaMask selects. False for a mask with bits above kMaxArea (other than
  // kAllAreas); *error then says what to change. A mask of 0 is valid and selects nothing.
  static bool AreaMaskToFlags(int areaMask, std::uint16_t& flags, std::string* error = nullptr);
  // The same, logging a rejected mask (once per distinct mask, so a bad value in a loop does not
  // flood the log).
  static bool AreaMaskToFlagsLogged(int areaMask, std::uint16_t& flags);
};

}  // namespace engine
