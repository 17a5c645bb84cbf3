#include "engine/navigation/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

namespace engine {
namespace {

// Search nodes for path queries: more than any path across one level needs.
constexpr int kSearchNodes = 4096;
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 512;
constexpr int kMaxVisited = 64;

dtQueryFilter FilterFor(std::uint16_t flags) {
  dtQueryFilter filter;
  filter.setIncludeFlags(flags);
  filter.setExcludeFlags(0);
  return filter;
}

dtPolyRef Ref(std::uint64_t id) {
  return static_cast<dtPolyRef>(id);
}

// Detour takes points as float[3]; a Vec3's members are not an array.
struct Float3 {
  explicit Float3(Vec3 v) : f{v.x, v.y, v.z} {}
  Float3() = default;
  Vec3 vec() const { return {f[0], f[1], f[2]}; }
  float f[3] = {0, 0, 0};
};

}  // namespace

std::unique_ptr<NavMeshData> NavMeshData::FromTileData(unsigned char* data, int size, int polygonCount,
                                                       std::string* error) {
  std::unique_ptr<NavMeshData> out(new NavMeshData());
  out->m_mesh = dtAllocNavMesh();
  out->m_query = dtAllocNavMeshQuery();
  if (!out->m_mesh || !out->m_query) {
    dtFree(data);
    if (error) *error = "out of memory for the navigation mesh";
    return nullptr;
  }
  // With DT_TILE_FREE_DATA the mesh owns the data from here, also when init fails.
  if (dtStatusFailed(out->m_mesh->init(data, size, DT_TILE_FREE_DATA))) {
    if (error) *error = "Detour refused the baked tile (a corrupt or oversized bake)";
    return nullptr;
  }
  if (dtStatusFailed(out->m_query->init(out->m_mesh, kSearchNodes))) {
    if (error) *error = "out of memory for the navigation query";
    return nullptr;
  }
  out->m_polygonCount = polygonCount;
  return out;
}

NavMeshData::~NavMeshData() {
  dtFreeNavMeshQuery(m_query);
  dtFreeNavMesh(m_mesh);
}

bool NavMeshData::FindNearest(Vec3 center, Vec3 halfExtents, std::uint16_t flags, Point& out) const {
  if (flags == 0) return false;
  dtQueryFilter filter = FilterFor(flags);
  dtPolyRef ref = 0;
  Float3 c(center), extents(halfExtents), nearest;
  dtStatus status = m_query->findNearestPoly(c.f, extents.f, &filter, &ref, nearest.f);
  // Detour reports success with no polygon when the box holds none: the ref is the answer.
  if (dtStatusFailed(status) || ref == 0) return false;
  out.polygon = ref;
  out.position = nearest.vec();
  return true;
}

int NavMeshData::AreaOf(std::uint64_t polygon) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(m_mesh->getTileAndPolyByRef(Ref(polygon), &tile, &poly))) return -1;
  return poly->getArea();
}

bool NavMeshData::IsValid(std::uint64_t polygon) const {
  return polygon != 0 && m_mesh->isValidPolyRef(Ref(polygon));
}

NavMeshPathStatus NavMeshData::FindPath(const Point& start, const Point& end, std::uint16_t flags,
                                        std::vector<Vec3>& corners) const {
  corners.clear();
  if (flags == 0 || !IsValid(start.polygon) || !IsValid(end.polygon)) return NavMeshPathStatus::Invalid;
  dtQueryFilter filter = FilterFor(flags);
  std::vector<dtPolyRef> path(kMaxPathPolygons);
  int count = 0;
  Float3 from(start.position), to(end.position);
  dtStatus status = m_query->findPath(Ref(start.polygon), Ref(end.polygon), from.f, to.f, &filter,
                                      path.data(), &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return NavMeshPathStatus::Invalid;
  bool partial = path[count - 1] != Ref(end.polygon);
  Float3 goal = to;
  if (partial && dtStatusFailed(m_query->closestPointOnPoly(path[count - 1], to.f, goal.f, nullptr)))
    return NavMeshPathStatus::Invalid;
  std::vector<float> points(3 * kMaxCorners);
  int cornerCount = 0;
  status = m_query->findStraightPath(from.f, goal.f, path.data(), count, points.data(), nullptr, nullptr,
                                     &cornerCount, kMaxCorners);
  if (dtStatusFailed(status) || cornerCount == 0) return NavMeshPathStatus::Invalid;
  for (int i = 0; i < cornerCount; ++i)
    corners.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
  // A path cut short by the buffers stops short of the goal: the agent sees a partial path.
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) partial = true;
  return partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

NavMeshData::Point NavMeshData::MoveAlongSurface(const Point& from, Vec3 target, std::uint16_t flags) const {
  if (flags == 0 || !IsValid(from.polygon)) return from;
  dtQueryFilter filter = FilterFor(flags);
  Float3 start(from.position), end(target), result;
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  dtStatus status = m_query->moveAlongSurface(Ref(from.polygon), start.f, end.f, &filter, result.f, visited,
                                              &visitedCount, kMaxVisited);
  if (dtStatusFailed(status) || visitedCount == 0) return from;
  Point out{visited[visitedCount - 1], result.vec()};
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
    // The visited list lost its tail, so its last entry is not where the move ended.
    const float near[3] = {0.1f, 1.0f, 0.1f};
    dtPolyRef ref = 0;
    Float3 snapped;
    if (dtStatusFailed(m_query->findNearestPoly(result.f, near, &filter, &ref, snapped.f)) || ref == 0)
      return from;
    out.polygon = ref;
  }
  // The move keeps the start's height; put the point on the surface it ended on.
  float height = 0;
  if (dtStatusSucceed(m_query->getPolyHeight(Ref(out.polygon), result.f, &height))) out.position.y = height;
  return out;
}

}  // namespace engine
