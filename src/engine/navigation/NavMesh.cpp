/*
 * Answers nearest-point and path queries by asking the data of the active surfaces and keeping the
 * closest result. An area mask is first turned into 16-bit polygon flags; a rejected or empty
 * mask, or a non-finite point, ends the query before a surface is touched. Both queries clear
 * their output first, so a failed call leaves no old result behind. A path runs on one surface
 * only: the one nearest to its start must also hold its end.
 */
#include "engine/navigation/NavMesh.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {
namespace {

// Detour's spatial search quantises its box; keep it finite.
constexpr float kMaxSearchDistance = 100000.0f;

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

float NavMeshPath::Length() const {
  float total = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) total += Distance(corners[i - 1], corners[i]);
  return total;
}

bool NavMesh::AreaMaskToFlags(int areaMask, std::uint16_t& flags, std::string* error) {
  // Has to come before the range check: -1 as unsigned is 0xFFFFFFFF, which that check would
  // reject, as it does other negative masks.
  if (areaMask == kAllAreas) {
    flags = 0xFFFF;
    return true;
  }
  if (static_cast<unsigned int>(areaMask) > 0xFFFFu) {
    if (error)
      *error = fmt::format(
          "navigation area mask 0x{:X} ({}) selects areas above 15, and there are none: polygon flags are 16 "
          "bits, one per area 0..15. Use bits 0..15 only, or -1 for every area.",
          static_cast<unsigned int>(areaMask), areaMask);
    flags = 0;
    return false;
  }
  // Bits pass through unchanged: 1 << 9 gives 0x0200, the flag a baked polygon of area 9 carries.
  flags = static_cast<std::uint16_t>(areaMask);
  return true;
}

bool NavMesh::AreaMaskToFlagsLogged(int areaMask, std::uint16_t& flags) {
  std::string error;
  if (AreaMaskToFlags(areaMask, flags, &error)) return true;
  Log::WarningOnce("{}", error);
  return false;
}

bool NavMesh::FindNearestPoint(Vec3 position, float maxDistance, int areaMask, NavMeshHit& hit) {
  hit = NavMeshHit{};
  std::uint16_t flags = 0;
  if (!AreaMaskToFlagsLogged(areaMask, flags) || flags == 0) return false;
  // Written as a negated >= so that a NaN distance is rejected along with negative ones.
  if (!Finite(position) || !(maxDistance >= 0)) return false;
  const float range = std::min(maxDistance, kMaxSearchDistance);
  for (NavMeshSurface* surface : NavMeshSurface::Active()) {
    NavMeshData::Point point;
    if (!surface->data()->FindNearest(position, {range, range, range}, flags, point)) continue;
    // The search box reaches further than the sphere at its corners.
    float distance = Distance(position, point.position);
    // hit.distance starts at infinity, so the first point in range is taken; on a tie the earlier
    // surface stays.
    if (distance > range || distance >= hit.distance) continue;
    hit.hit = true;
    hit.position = point.position;
    hit.distance = distance;
    hit.area = surface->data()->AreaOf(point.polygon);
  }
  return hit.hit;
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) {
  path = NavMeshPath{};
  std::uint16_t flags = 0;
  if (!AreaMaskToFlagsLogged(areaMask, flags) || flags == 0 || !Finite(from) || !Finite(to)) return false;
  NavMeshData* best = nullptr;
  NavMeshData::Point start;
  float bestDistance = INFINITY;
  for (NavMeshSurface* surface : NavMeshSurface::Active()) {
    NavMeshData::Point p;
    if (!surface->data()->FindNearest(
            from, {kStartRangeHorizontal, kStartRangeVertical, kStartRangeHorizontal}, flags, p))
      continue;
    float distance = Distance(from, p.position);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = surface->data();
      start = p;
    }
  }
  if (!best) return false;
  NavMeshData::Point end;
  // The destination is looked up only on the start's mesh, because polygon ids cannot be carried
  // from one mesh to another.
  if (!best->FindNearest(
          to, {kDestinationRangeHorizontal, kDestinationRangeVertical, kDestinationRangeHorizontal}, flags,
          end))
    return false;
  path.status = best->FindPath(start, end, flags, path.corners);
  return path.status != NavMeshPathStatus::Invalid;
}

}  // namespace engine
