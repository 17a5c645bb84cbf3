#pragma once
// NavMeshBuilder: bakes world-space geometry into a navigation mesh with Recast, then Detour.
// NavMeshSurface calls it; tests and benchmarks may call it directly.
//
// The bake voxelises the geometry on a grid of voxelSize (metres) cells, keeps the floor an agent
// of the given size can stand on, walk under and climb onto, shrinks it by the agent's radius
// away from walls and drops, and turns what is left into polygons that keep their area ids.
// Limits: at most kMaxGridCells cells along x and along z (raise voxelSize for a bigger level).
//
// Threading: any thread, as long as each call has its own geometry; the result is then used on
// the main thread.

#include <memory>
#include <string>

namespace engine {

class NavMeshData;
class NavMeshGeometry;

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;    // metres, >= 0
  float agentHeight = 2.0f;    // metres, > 0
  float agentClimb = 0.4f;     // metres, >= 0: the highest step an agent walks up
  float agentSlope = 45.0f;    // degrees, 0 <= slope < 90
  float voxelSize = 0;         // metres, >= 0; 0 picks agentRadius / 2 (at least kMinVoxelSize)
  float minRegionArea = 2.0f;  // square metres, >= 0: smaller separate pieces of floor are dropped

  static constexpr float kMinVoxelSize = 0.05f;
  // The horizontal and vertical sizes of one voxel the bake uses, metres.
  float CellSize() const;
  float CellHeight() const { return CellSize() * 0.5f; }
  // Empty when the settings can be baked; otherwise what to change.
  std::string Check() const;
};

class NavMeshBuilder {
 public:
  static constexpr int kMaxGridCells = 2048;

  // Null when nothing could be baked, with *error saying what to change: bad settings, no
  // walkable floor, or a level too big for the grid.
  static std::unique_ptr<NavMeshData> Build(const NavMeshGeometry& geometry,
                                            const NavMeshBuildSettings& settings, std::string* error);
};

}  // namespace engine
