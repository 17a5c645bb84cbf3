/*
 * Bakes triangle geometry and blocking volumes into a one-tile Detour navigation mesh by running
 * Recast's stages in order. Triangles are marked walkable by slope, rasterised into voxels,
 * filtered, cut by the volumes and shrunk by the agent's radius; the rest is split into regions,
 * contours, polygons and a detail mesh, which Detour packs into tile data. Each stage reads what
 * the one before it produced, so the order matters. A failing stage ends the bake through Fail,
 * which returns null and adds Recast's first error where a context is passed.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace engine {
namespace {

// Recast keeps area 0 for "not walkable", so our area ids travel through it one higher. Recast
// also lets the higher area win where surfaces merge, which is the precedence sources document.
unsigned char ToRecastArea(int area) {
  return static_cast<unsigned char>(area + 1);
}

// Keeps Recast's first error so the bake can say where it stopped.
class BuildContext : public rcContext {
 public:
  // True turns Recast's logging on; with it off, doLog would not be called and firstError would
  // stay empty.
  BuildContext() : rcContext(true) {}
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // Later errors are often consequences of the first, so only that one is kept.
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<std::size_t>(len));
  }
};

// Recast objects come from its own allocator and need the matching rcFree function, not delete.
// The overloads let one deleter serve the RecastPtr types, and early returns in Build release what
// was built so far.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Returns null so that a failing step in Build can report and leave in one statement; a null error
// just drops the message.
std::unique_ptr<NavMeshData> Fail(std::string* error, const std::string& message,
                                  const BuildContext* ctx = nullptr) {
  if (error) {
    *error = message;
    if (ctx && !ctx->firstError.empty()) *error += fmt::format(" (Recast: {})", ctx->firstError);
  }
  return nullptr;
}

// Gives each triangle a Recast area, or RC_NULL_AREA if it cannot be walked on. The upward part of
// the unit normal is the cosine of the tilt, so a 45 degree limit needs more than about 0.707.
// Triangles facing down have a negative value and fail, and those without area have no normal and
// stay null. Null triangles are still rasterised, so walls keep blocking.
std::vector<unsigned char> TriangleAreas(const NavMeshGeometry& geometry, float slopeDegrees) {
  const float minUp = std::cos(slopeDegrees * std::numbers::pi_v<float> / 180.0f);
  const auto& v = geometry.vertices();
  const auto& idx = geometry.indices();
  std::vector<unsigned char> out(geometry.areas().size(), RC_NULL_AREA);
  for (std::size_t t = 0; t < out.size(); ++t) {
    int area = geometry.areas()[t];
    if (area == NavMeshGeometry::kUnwalkable) continue;
    const float* a = &v[3 * idx[3 * t]];
    const float* b = &v[3 * idx[3 * t + 1]];
    const float* c = &v[3 * idx[3 * t + 2]];
    Vec3 e0{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    Vec3 e1{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    Vec3 n = Cross(e0, e1);
    float length = n.Length();
    if (length > 0 && n.y / length > minUp) out[t] = ToRecastArea(area);
  }
  return out;
}

// The rasteriser only sees surfaces: floor inside a closed box or under a flat obstacle would stay
// walkable. Clear every span whose floor lies inside a volume.
void ClearVolumes(const NavMeshGeometry& geometry, rcCompactHeightfield& chf) {
  for (const NavMeshVolume& volume : geometry.volumes()) {
    Vec3 lo, hi;
    volume.WorldBounds(lo, hi);
    // The volume's bounds become a range of cells, clamped to the grid: with 0.25 m cells, 1.0 to
    // 2.1 m from the grid's corner gives cells 4 to 8. A volume wholly outside the grid gives an
    // empty range and the loops do not run.
    int x0 = std::max(0, static_cast<int>(std::floor((lo.x - chf.bmin[0]) / chf.cs)));
    int z0 = std::max(0, static_cast<int>(std::floor((lo.z - chf.bmin[2]) / chf.cs)));
    int x1 = std::min(chf.width - 1, static_cast<int>(std::floor((hi.x - chf.bmin[0]) / chf.cs)));
    int z1 = std::min(chf.height - 1, static_cast<int>(std::floor((hi.z - chf.bmin[2]) / chf.cs)));
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        const rcCompactCell& cell = chf.cells[x + z * chf.width];
        // A cell holds a column of spans, one per floor level, stored as a run in the shared spans
        // and areas arrays.
        for (unsigned int i = cell.index, end = cell.index + cell.count; i < end; ++i) {
          if (chf.areas[i] == RC_NULL_AREA) continue;
          // The point tested is the centre of the cell at the span's floor height, converted from
          // cells back to metres. The bounds above only narrow the search; Contains decides.
          Vec3 floor{chf.bmin[0] + (x + 0.5f) * chf.cs, chf.bmin[1] + chf.spans[i].y * chf.ch,
                     chf.bmin[2] + (z + 0.5f) * chf.cs};
          if (volume.Contains(floor)) chf.areas[i] = RC_NULL_AREA;
        }
      }
    }
  }
}

}  // namespace

// Without a voxelSize the cell is half the agent's radius: 0.5 m gives 0.25 m. The lower bound
// also covers a radius of 0, which would otherwise give a cell of no size to divide by.
float NavMeshBuildSettings::CellSize() const {
  float size = voxelSize > 0 ? voxelSize : agentRadius / 2.0f;
  return std::max(size, kMinVoxelSize);
}

// Returns the first problem found, or an empty string when the settings can be used. The tests are
// negated comparisons so that NaN fails them as well; isfinite catches infinity.
std::string NavMeshBuildSettings::Check() const {
  if (!(agentRadius >= 0) || !std::isfinite(agentRadius)) return "agentRadius must be 0 or more metres";
  if (!(agentHeight > 0) || !std::isfinite(agentHeight)) return "agentHeight must be more than 0 metres";
  if (!(agentClimb >= 0) || !std::isfinite(agentClimb)) return "agentClimb must be 0 or more metres";
  if (!(agentSlope >= 0 && agentSlope < 90)) return "agentSlope must be at least 0 and below 90 degrees";
  if (!(voxelSize >= 0) || !std::isfinite(voxelSize)) return "voxelSize must be 0 (automatic) or more metres";
  if (!(minRegionArea >= 0) || !std::isfinite(minRegionArea))
    return "minRegionArea must be 0 or more square metres";
  return {};
}

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshGeometry& geometry,
                                                   const NavMeshBuildSettings& settings, std::string* error) {
  if (std::string problem = settings.Check(); !problem.empty()) return Fail(error, problem);
  if (geometry.empty())
    return Fail(error, "there is no source geometry: add NavMeshSource components under the surface");

  const float cs = settings.CellSize();
  const float ch = settings.CellHeight();
  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = settings.agentSlope;
  // Recast counts in cells, and the rounding favours clearance: height up, climb down. With a cell
  // height of 0.1 m, an agent 1.75 m high needs 18 cells and a climb of 0.25 m becomes 2.
  cfg.walkableHeight = std::max(1, static_cast<int>(std::ceil(settings.agentHeight / ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / ch));
  // The small offset absorbs float noise: a 0.5 m radius with 0.25 m cells is 2, and 2.00001 must
  // not round up to 3.
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs - 1e-4f));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  // Square metres to cells: 2 m² with 0.25 m cells is 32. mergeRegionArea below is already in
  // cells, so its size in metres changes with the cell size.
  cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
  cfg.mergeRegionArea = 400;
  // Detour stores at most 6 vertices per polygon and refuses a mesh with more.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cs * 6;
  cfg.detailSampleMaxError = ch;

  const std::vector<float>& verts = geometry.vertices();
  const int vertexCount = geometry.vertexCount();
  rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
  // Without this margin a single flat floor would give a box with no height at all.
  cfg.bmin[1] -= ch;
  cfg.bmax[1] += settings.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cs, &cfg.width, &cfg.height);
  // Checked before the heightfield is allocated, since its size grows with width times height.
  if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
    return Fail(error, fmt::format("the sources span {} x {} cells of {} m, above the limit of {} per side: "
                                   "raise voxelSize or bake a smaller surface",
                                   cfg.width, cfg.height, cs, kMaxGridCells));
  if (cfg.width < 1 || cfg.height < 1) return Fail(error, "the sources have no extent in x or z");

  BuildContext ctx;
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch))
    return Fail(error, "out of memory for the heightfield", &ctx);
  std::vector<unsigned char> areas = TriangleAreas(geometry, settings.agentSlope);
  if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, geometry.indices().data(), areas.data(),
                            geometry.triangleCount(), *solid, cfg.walkableClimb))
    return Fail(error, "rasterising the sources failed", &ctx);
  // The first filter can make low obstacles walkable again, so it has to run before the ledge and
  // headroom filters, which then have the last word.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail(error, "building the compact heightfield failed", &ctx);
  // The compact heightfield now holds what the later stages need, so the larger one is released
  // early.
  solid.reset();
  // Has to come before the erosion, so that the agent's radius is kept clear around volumes as it
  // is around walls.
  ClearVolumes(geometry, *chf);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return Fail(error, "eroding by the agent radius failed", &ctx);
  // Watershed regions, although they cost half the bake: monotone partitioning's long thin
  // polygons sent agents on routes up to 78% longer, and Recast 1.5.1's layer partitioning merges
  // a spawn ring into the ground around it (docs/PERFORMANCE.md).
  if (!rcBuildDistanceField(&ctx, *chf)) return Fail(error, "building the distance field failed", &ctx);
  // The watershed grows regions from the distance field built just above. The border is 0 because
  // the bake is a single tile with no neighbours to match.
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return Fail(error, "building regions failed", &ctx);

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return Fail(error, "building contours failed", &ctx);
  RecastPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh))
    return Fail(error, "building polygons failed", &ctx);
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return Fail(error, "building the detail mesh failed", &ctx);
  if (mesh->npolys == 0)
    return Fail(
        error,
        "nothing is walkable: check that the ground sources are walkable, face up (clockwise seen from "
        "above), are wider than twice agentRadius and not steeper than agentSlope");

  // Undoes the shift of ToRecastArea and sets the one flag bit that queries filter by: area 9
  // arrives as 10, is stored as 9 and gets flag 512, the same bit an area mask of 1 << 9 selects.
  for (int i = 0; i < mesh->npolys; ++i) {
    int area = mesh->areas[i] - 1;
    mesh->areas[i] = static_cast<unsigned char>(area);
    mesh->flags[i] = static_cast<unsigned short>(1u << area);
  }

  dtNavMeshCreateParams params{};
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = mesh->flags;
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in metres, unlike the cell counts in cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  // Voxels put a floor's surface at the top of its cell, up to one cell height above the floor
  // (a flat floor exactly one above): agents would float that high. The whole mesh is lowered by
  // one cell, so a flat floor's mesh lies on it and a slope's within a cell below it.
  for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= ch;
  rcVcopy(params.bmin, mesh->bmin);
  rcVcopy(params.bmax, mesh->bmax);
  // Polygon vertices are stored as cell offsets from bmin, so lowering the bounds lowers them too.
  // The detail vertices are in world units and had to be moved one by one; both must shift by the
  // same amount or the heights would disagree.
  params.bmin[1] -= ch;
  params.bmax[1] -= ch;
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  // params only points into mesh and detail. Detour copies them into one new block, so both must
  // live until this call returns and can be freed after it.
  if (!dtCreateNavMeshData(&params, &data, &size))
    return Fail(error,
                fmt::format("the baked mesh is too big for one tile ({} vertices; at most 65535): raise "
                            "voxelSize or bake a smaller surface",
                            mesh->nverts));
  return NavMeshData::FromTileData(data, size, mesh->npolys, error);
}

}  // namespace engine
