#pragma once
// Geometry checks shared by the art kit's tests: closed surfaces, outward winding, sound normals.

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Vector.h"

namespace artkit_test {

using engine::Vec3;

// Positions are compared on a 0.1 mm grid: flat shading gives every triangle its own vertices.
inline std::tuple<long, long, long> Cell(Vec3 p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Edges used once more in one direction than the other: a hole, or a face wound against its
// neighbours. Empty for a closed, consistently wound surface.
inline int UnbalancedEdges(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
  std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> balance;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      auto a = Cell(vertices[triangles[t + e]]), b = Cell(vertices[triangles[t + (e + 1) % 3]]);
      if (a < b)
        ++balance[{a, b}];
      else
        --balance[{b, a}];
    }
  int bad = 0;
  for (const auto& [edge, count] : balance) bad += count != 0;
  return bad;
}

// Positive when the faces wind outwards (clockwise seen from outside: (b - a) x (c - a) out).
inline float SignedVolume(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
  double v = 0;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
    v += Dot(vertices[triangles[t]], Cross(vertices[triangles[t + 1]], vertices[triangles[t + 2]]));
  return static_cast<float>(v / 6.0);
}

// Triangles whose stored normal is not unit length or disagrees with their winding.
inline int BadNormals(const std::vector<Vec3>& vertices, const std::vector<Vec3>& normals,
                      const std::vector<int>& triangles) {
  int bad = 0;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vec3 a = vertices[triangles[t]], b = vertices[triangles[t + 1]], c = vertices[triangles[t + 2]];
    const Vec3 face = Cross(b - a, c - a).Normalized();
    for (int k = 0; k < 3; ++k) {
      const Vec3 n = normals[triangles[t + k]];
      if (std::fabs(n.Length() - 1) > 1e-3f || Dot(n, face) < 0.99f) {
        ++bad;
        break;
      }
    }
  }
  return bad;
}

}  // namespace artkit_test
