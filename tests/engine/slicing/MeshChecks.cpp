/*
 * Flattens meshes into loose triangle corners and judges those, so one set of geometry checks
 * serves skinned and plain meshes alike. SoupOf resolves the indices, and SideAndCap joins a half
 * with its cap so that IsClosed and Volume can treat them as one surface. Since a soup keeps no
 * indices, IsClosed has to find shared corners again by position. WeightsSumToOne works on the cut
 * side itself, because a soup carries no weights. The checks stop at the first fault and describe
 * it in the returned result.
 */
#include "MeshChecks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace slicing_test {

Soup SoupOf(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
  Soup soup;
  // The checked at() throws on a bad index; a negative one turns into a huge unsigned value and
  // throws too.
  for (int i : triangles) soup.corners.push_back(vertices.at(static_cast<std::size_t>(i)));
  return soup;
}

Soup SoupOf(const engine::SkinnedMeshData& mesh) {
  return SoupOf(mesh.vertices, mesh.triangles);
}

Soup SoupOf(const engine::Mesh& mesh) {
  return SoupOf(mesh.vertices, mesh.triangles);
}

namespace {
void Append(Soup& to, const Soup& from) {
  to.corners.insert(to.corners.end(), from.corners.begin(), from.corners.end());
}
}  // namespace

// A skinned cap wins over a plain one; with neither, the soup is empty.
Soup CapOf(const engine::MeshCutSide& side) {
  if (side.skinnedCap) return SoupOf(*side.skinnedCap);
  if (side.plainCap) return SoupOf(*side.plainCap);
  return {};
}

Soup SideAndCap(const engine::MeshCutSide& side) {
  Soup soup;
  if (side.skinned) Append(soup, SoupOf(*side.skinned));
  if (side.plain) Append(soup, SoupOf(*side.plain));
  Append(soup, CapOf(side));
  return soup;
}

::testing::AssertionResult IsClosed(const Soup& soup) {
  const auto key = [](Vec3 v) { return std::make_tuple(v.x, v.y, v.z); };
  std::map<std::tuple<float, float, float>, int> ids;
  // A new position gets the current map size as its id, so ids run 0, 1, 2 and so on; a known
  // position keeps its first id.
  const auto id = [&](Vec3 v) { return ids.try_emplace(key(v), static_cast<int>(ids.size())).first->second; };
  std::map<std::pair<int, int>, int> uses;
  std::map<std::pair<int, int>, Vec3> where;
  for (std::size_t t = 0; t + 2 < soup.corners.size(); t += 3) {
    const int a = id(soup.corners[t]), b = id(soup.corners[t + 1]), c = id(soup.corners[t + 2]);
    if (a == b || b == c || c == a) continue;
    // Neighbours wound alike cross their shared edge in opposite directions: triangles 0 1 2 and 0
    // 2 3 use 2→0 and 0→2 once each. Flip the second to 0 3 2 and 2→0 is used twice, 0→2 not at
    // all.
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
      ++uses[{from, to}];
      where[{from, to}] = soup.corners[t];
    }
  }
  for (const auto& [edge, count] : uses) {
    // Uses find because operator[] would add zero entries to the map being walked and raise the
    // edge count in the message.
    const auto back = uses.find({edge.second, edge.first});
    const int reverse = back == uses.end() ? 0 : back->second;
    if (count != reverse)
      return ::testing::AssertionFailure()
             << "an edge at a triangle with a corner at " << where[edge].ToString() << " is used " << count
             << " time(s) one way and " << reverse << " the other (" << uses.size() << " directed edges)";
  }
  return ::testing::AssertionSuccess();
}

double Area(const Soup& soup) {
  double sum = 0;
  for (std::size_t t = 0; t + 2 < soup.corners.size(); t += 3) {
    const Vec3 a = soup.corners[t], b = soup.corners[t + 1], c = soup.corners[t + 2];
    // The cross product's length is twice the triangle's area.
    sum += 0.5 * static_cast<double>(Cross(b - a, c - a).Length());
  }
  return sum;
}

double Volume(const Soup& soup) {
  double sum = 0;
  for (std::size_t t = 0; t + 2 < soup.corners.size(); t += 3) {
    const Vec3 a = soup.corners[t], b = soup.corners[t + 1], c = soup.corners[t + 2];
    // Each triangle with the origin spans a tetrahedron; the outward-facing ones count positive.
    const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z, cx = c.x, cy = c.y, cz = c.z;
    // For corners (1,0,0), (0,1,0), (0,0,1) this adds 1/6. The sum is independent of where the
    // origin lies only if the soup is closed.
    sum += (ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)) / 6.0;
  }
  return sum;
}

::testing::AssertionResult AllFace(const Soup& soup, Vec3 facing) {
  for (std::size_t t = 0; t + 2 < soup.corners.size(); t += 3) {
    const Vec3 a = soup.corners[t], b = soup.corners[t + 1], c = soup.corners[t + 2];
    const Vec3 n = Cross(b - a, c - a);
    const float twiceArea = n.Length();
    // A tessellator joins points along a straight stretch of a loop with needles of no area, whose
    // direction is rounding noise.
    const float longest = std::max({(b - a).SqrLength(), (c - b).SqrLength(), (a - c).SqrLength()});
    // Both sides are squared lengths, so the test does not depend on scale: it skips triangles
    // whose height is under 1/10000 of their longest side.
    if (twiceArea < 1e-4f * longest) continue;
    // The facing vector must have unit length; 0.99 then allows about 8 degrees of tilt.
    if (Dot(n / twiceArea, facing) < 0.99f)
      return ::testing::AssertionFailure() << "a triangle at " << a.ToString() << " faces "
                                           << (n / twiceArea).ToString() << ", not " << facing.ToString();
  }
  return ::testing::AssertionSuccess();
}

namespace {
::testing::AssertionResult Sound(const engine::BoneWeight& w, std::size_t boneCount, const char* where,
                                 std::size_t i) {
  float sum = 0;
  for (int s = 0; s < 4; ++s) {
    // The bone index matters only where the weight is above zero; an unused slot may hold any
    // index.
    if (w.weight(s) < 0 ||
        (w.weight(s) > 0 && (w.bone(s) < 0 || static_cast<std::size_t>(w.bone(s)) >= boneCount)))
      return ::testing::AssertionFailure()
             << where << " vertex " << i << " has a bad influence in slot " << s;
    sum += w.weight(s);
  }
  if (std::fabs(sum - 1.0f) > 1e-5f)
    return ::testing::AssertionFailure() << where << " vertex " << i << "'s weights sum to " << sum;
  return ::testing::AssertionSuccess();
}
}  // namespace

::testing::AssertionResult WeightsSumToOne(const engine::MeshCutSide& side, std::size_t boneCount) {
  for (const auto* mesh : {side.skinned.get(), side.skinnedCap.get()}) {
    if (!mesh) continue;
    // Checked first because weights pair with vertices by index.
    if (mesh->boneWeights.size() != mesh->vertices.size())
      return ::testing::AssertionFailure()
             << mesh->boneWeights.size() << " weights for " << mesh->vertices.size() << " vertices";
    for (std::size_t i = 0; i < mesh->boneWeights.size(); ++i)
      if (auto r = Sound(mesh->boneWeights[i], boneCount, mesh == side.skinned.get() ? "side" : "cap", i); !r)
        return r;
  }
  // Loops carry their own copies of the weights, so they are checked apart from the meshes.
  for (const engine::CutEdge& edge : side.edges)
    for (std::size_t i = 0; i < edge.boneWeights.size(); ++i)
      if (auto r = Sound(edge.boneWeights[i], boneCount, "loop", i); !r) return r;
  return ::testing::AssertionSuccess();
}

}  // namespace slicing_test
