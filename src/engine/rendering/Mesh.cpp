/*
 * Derives data from a mesh's raw arrays: a bounding box, smoothed normals and a list of faults.
 * Only RecalculateNormals changes the mesh, replacing whatever normals it had. It skips triangles
 * with bad indices, while Problems puts such data into words.
 */
#include "engine/rendering/Mesh.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

namespace engine {
namespace {
bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Bounds Mesh::ComputeBounds() const {
  if (vertices.empty()) return {};
  // Starts from a real vertex, not zero, so a mesh far from the origin still gets a tight box.
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& p : vertices) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3{});
  const std::size_t n = vertices.size();
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    // The sign tests are needed: with indices -1, 2, 3 the maximum alone would pass and
    // vertices[-1] would be read.
    if (a < 0 || b < 0 || c < 0 || static_cast<std::size_t>(std::max({a, b, c})) >= n) continue;
    // Clockwise from the front in a left-handed world: (b - a) x (c - a) points out of the front.
    Vec3 face = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // The cross product is not normalised: its length is twice the triangle's area, so larger
    // triangles pull a shared vertex's normal harder.
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  // Vertices that no triangle used, or whose faces cancel out, sum to zero and have no direction
  // to normalise; they get up.
  for (Vec3& v : normals) v = v.SqrLength() > 0 ? v.Normalized() : Vec3::Up();
}

std::vector<std::string> Mesh::Problems() const {
  std::vector<std::string> out;
  const std::size_t n = vertices.size();
  auto counted = [&](std::size_t count, const char* what) {
    if (count != 0 && count != n)
      out.push_back(
          fmt::format("mesh '{}': {} {} for {} vertices; give one per vertex or none", name, count, what, n));
  };
  counted(normals.size(), "normals");
  counted(colors.size(), "colours");
  counted(skin.size(), "skin entries");
  if (triangles.size() % 3 != 0)
    out.push_back(fmt::format(
        "mesh '{}': {} triangle indices is not a multiple of 3; the last partial triangle is ignored", name,
        triangles.size()));
  // Index slot 7 is reported as triangle 2 (7 / 3).
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= n) {
      out.push_back(
          fmt::format("mesh '{}': triangle {} names vertex {}, but there are {} vertices; the triangle is "
                      "not drawn",
                      name, i / 3, triangles[i], n));
      break;  // one line is enough to find the broken exporter
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!Finite(vertices[i])) {
      out.push_back(fmt::format("mesh '{}': vertex {} is not a finite position", name, i));
      break;
    }
  }
  return out;
}

}  // namespace engine
