/*
 * Turns one source shape into world-space triangles and, where floor has to go, a volume for the
 * bake to clear. AppendTo checks the node, area, scale and shape data before its first
 * AddTriangle, so a refusal leaves the geometry untouched. Volumes keep their bounds in local
 * units beside the node's placement, so world heights such as climb are divided by the y scale
 * first.
 */
#include "engine/navigation/NavMeshSource.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/Node.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace engine {
namespace {

template <class... A>
bool Fail(std::string* error, fmt::format_string<A...> format, A&&... args) {
  if (error) *error = fmt::format(format, std::forward<A>(args)...);
  return false;
}

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool NavMeshSource::AppendTo(NavMeshGeometry& geometry, float climb, float cellHeight,
                             std::string* error) const {
  if (!attached()) return Fail(error, "the source is on no node");
  if (area < 0 || area > NavMesh::kMaxArea)
    return Fail(error, "area {} is outside 0..{}; pick an area in that range", area, NavMesh::kMaxArea);

  const Transform& t = transform();
  NavMeshVolume volume;
  volume.position = t.position();
  volume.rotation = t.rotation();
  volume.scale = t.lossyScale();
  // The margins below and NavMeshVolume::Contains divide by these components.
  if (!Finite(volume.scale) || volume.scale.x == 0 || volume.scale.y == 0 || volume.scale.z == 0)
    return Fail(error, "the node's scale {} has a zero or invalid axis", volume.scale.ToString());
  auto world = [&](Vec3 local) {
    return volume.position + volume.rotation * engine::Scale(local, volume.scale);
  };
  const int triangleArea = walkable ? area : NavMeshGeometry::kUnwalkable;

  // Local corners wound clockwise seen from above (+Y), so that they face up.
  auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, int a_) {
    geometry.AddTriangle(world(a), world(b), world(c), a_);
    geometry.AddTriangle(world(a), world(c), world(d), a_);
  };

  switch (shape) {
    case NavMeshSourceShape::Box: {
      if (!(size.x > 0 && size.y > 0 && size.z > 0) || !Finite(size))
        return Fail(error, "box size {} must be positive on every axis", size.ToString());
      Vec3 h = size * 0.5f;
      Vec3 p[8];
      // Bit 0 of i selects +x, bit 1 +y, bit 2 +z, so the top is corners 2, 3, 6 and 7, and p[5]
      // is (h.x, -h.y, h.z).
      for (int i = 0; i < 8; ++i) p[i] = {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
      // Top faces up and takes the area; the sides and bottom never carry anyone.
      quad(p[2], p[6], p[7], p[3], triangleArea);
      quad(p[0], p[1], p[5], p[4], NavMeshGeometry::kUnwalkable);
      quad(p[0], p[2], p[3], p[1], NavMeshGeometry::kUnwalkable);
      quad(p[4], p[5], p[7], p[6], NavMeshGeometry::kUnwalkable);
      quad(p[0], p[4], p[6], p[2], NavMeshGeometry::kUnwalkable);
      quad(p[1], p[3], p[7], p[5], NavMeshGeometry::kUnwalkable);
      // Rounding puts a floor up to one voxel off: reach that far below, and for a walkable box stop
      // that far under the top it keeps.
      float margin = cellHeight / std::abs(volume.scale.y);
      // With cellHeight 0.125 and y scale 2 the margin is 0.0625 local units: a box of size.y 1 is
      // cleared from -0.5625 up to 0.4375 if walkable, or 0.5 if not.
      volume.localMin = {-h.x, -h.y - margin, -h.z};
      volume.localMax = walkable ? Vec3{h.x, h.y - std::min(h.y, margin), h.z} : h;
      geometry.AddVolume(volume);
      return true;
    }
    case NavMeshSourceShape::Quad: {
      if (!(size.x > 0 && size.z > 0) || !Finite(size))
        return Fail(error, "quad size {} must be positive in x and z", size.ToString());
      float x = size.x * 0.5f, z = size.z * 0.5f;
      quad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, triangleArea);
      if (!walkable) {
        // A flat patch has no thickness, so its volume gets climb plus one voxel on either side:
        // 0.4 + 0.1 at y scale 0.5 becomes 1 local unit, which is 0.5 metres in the world.
        float slab = (climb + cellHeight) / std::abs(volume.scale.y);
        volume.localMin = {-x, -slab, -z};
        volume.localMax = {x, slab, z};
        geometry.AddVolume(volume);
      }
      return true;
    }
    case NavMeshSourceShape::Disc: {
      if (!(radius > 0) || !std::isfinite(radius))
        return Fail(error, "disc radius {} must be positive", radius);
      if (!(innerRadius >= 0 && innerRadius < radius))
        return Fail(error, "disc innerRadius {} must be at least 0 and below radius {}", innerRadius, radius);
      const int n = std::clamp(segments, kMinSegments, kMaxSegments);
      auto at = [&](int i, float r) {
        // Angles run clockwise seen from above: from +Z towards +X.
        double a = 2.0 * std::numbers::pi * i / n;
        // i = 0 points to +Z; with n = 4, i = 1 points to +X, and i = n comes back round to the
        // start, closing the disc.
        return Vec3{r * static_cast<float>(std::sin(a)), 0, r * static_cast<float>(std::cos(a))};
      };
      for (int i = 0; i < n; ++i) {
        // A ring needs four corners per segment; a full disc has its inner edge at one point, so a
        // fan of triangles from the centre does.
        if (innerRadius > 0)
          quad(at(i, innerRadius), at(i, radius), at(i + 1, radius), at(i + 1, innerRadius), triangleArea);
        else
          geometry.AddTriangle(world({0, 0, 0}), world(at(i, radius)), world(at(i + 1, radius)),
                               triangleArea);
      }
      if (!walkable) {
        float slab = (climb + cellHeight) / std::abs(volume.scale.y);
        volume.localMin = {-radius, -slab, -radius};
        volume.localMax = {radius, slab, radius};
        // Cuts the square bounds back to the ring, so this volume leaves the corners and, when
        // innerRadius is above 0, the hole alone.
        volume.innerRadius = innerRadius;
        volume.outerRadius = radius;
        geometry.AddVolume(volume);
      }
      return true;
    }
    case NavMeshSourceShape::Triangles: {
      if (indices.size() % 3 != 0)
        return Fail(error, "{} indices is not a whole number of triangles (three each)", indices.size());
      for (int index : indices)
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
          return Fail(error, "index {} is outside the {} vertices", index, vertices.size());
      // Vertices that no triangle uses are checked too, so one stray NaN refuses the source.
      for (Vec3 v : vertices)
        if (!Finite(v)) return Fail(error, "vertex {} is not a finite point", v.ToString());
      // Having no triangles is valid and adds nothing; returning here also keeps indices[0] below
      // in range.
      if (indices.empty()) return true;
      for (std::size_t i = 0; i < indices.size(); i += 3) {
        geometry.AddTriangle(world(vertices[indices[i]]), world(vertices[indices[i + 1]]),
                             world(vertices[indices[i + 2]]), triangleArea);
      }
      // The bounds grow from indexed vertices only, so an unused vertex cannot widen the obstacle.
      Vec3 lo = vertices[indices[0]], hi = lo;
      for (int index : indices) {
        Vec3 v = vertices[index];
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
      }
      if (!walkable) {
        // The whole bounding box is blocked, not the mesh's outline: y from 0 to 1 with a slab of
        // 0.5 clears -0.5 to 1.5.
        float slab = (climb + cellHeight) / std::abs(volume.scale.y);
        volume.localMin = {lo.x, lo.y - slab, lo.z};
        volume.localMax = {hi.x, hi.y + slab, hi.z};
        geometry.AddVolume(volume);
      }
      return true;
    }
  }
  // Reached only when shape holds a value outside the enumeration, since each case returns.
  return Fail(error, "unknown shape");
}

}  // namespace engine
