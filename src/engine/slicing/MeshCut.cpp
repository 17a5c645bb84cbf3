#include "engine/slicing/MeshCut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/slicing/internal/CapTessellator.h"
#include "engine/slicing/internal/Influences.h"
#include "engine/slicing/internal/LoopTracer.h"

namespace engine {
namespace {

using slicing::CapTessellator;
using slicing::Influences;
using slicing::LoopTracer;
using slicing::Mix;

// Loop ends of neighbouring triangles are bit-identical by construction; the weld only has to
// absorb meshes whose duplicated vertices were computed separately.
constexpr float kWeldDistance = 1e-5f;
// A loop enclosing less than this (m²) is a sliver: capping it would only add needles.
constexpr double kDegenerateLoopArea = 1e-12;

Vec3 Lerp3(Vec3 a, Vec3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Color LerpColor(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Vec3 UnitOr(Vec3 v, Vec3 fallback) {
  const float length = v.Length();
  return length > 1e-12f && std::isfinite(length) ? v / length : fallback;
}

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Read-only view of the input, skinned or plain. Optional arrays of the wrong length are treated
// as missing rather than read past their end.
struct Source {
  const std::vector<Vec3>* positions = nullptr;
  const std::vector<int>* triangles = nullptr;
  const std::vector<Vec3>* normals = nullptr;
  const std::vector<Color>* colors = nullptr;
  const std::vector<BoneWeight>* boneWeights = nullptr;
  const std::vector<VertexSkin>* skin = nullptr;
  std::size_t vertexCount = 0;

  template <class T>
  static const std::vector<T>* IfSized(const std::vector<T>& v, std::size_t n) {
    return v.size() == n && n > 0 ? &v : nullptr;
  }
  bool hasSkin() const { return boneWeights || skin; }
  Influences SkinOf(std::size_t v) const {
    if (boneWeights) return Influences::Of((*boneWeights)[v]);
    if (skin) return Influences::Of((*skin)[v]);
    return {};
  }
};

// A vertex the cut makes: on a cut edge, or (for caps) a point where loops of one cap meet.
struct MadeVertex {
  Vec3 position, normal, posed;
  Color color;
  Influences skin;
};

// One side while it is being gathered: its triangles' corners as vertex ids (input vertices first,
// then made ones), those of a former cap's pieces apart, and its directed edges that lie in the
// plane (of both: a former cap's edge closes a new loop like any other).
struct SideWork {
  std::vector<int> corners;
  std::vector<int> sectionCorners;
  std::vector<std::pair<int, int>> planeEdges;
};

class Cutter {
 public:
  explicit Cutter(const MeshCutInput& in) : m_in(in) {}

  MeshCutResult Run();

 private:
  bool OnPlane(int v) const { return v >= m_n || m_distance[static_cast<std::size_t>(v)] == 0.0f; }
  Vec3 Posed(int v) const { return v < m_n ? m_posed[static_cast<std::size_t>(v)] : Made(v).posed; }
  Vec3 Position(int v) const {
    return v < m_n ? (*m_src.positions)[static_cast<std::size_t>(v)] : Made(v).position;
  }
  Vec3 NormalOf(int v) const {
    return v < m_n ? (*m_src.normals)[static_cast<std::size_t>(v)] : Made(v).normal;
  }
  Color ColorOf(int v) const {
    return v < m_n ? (*m_src.colors)[static_cast<std::size_t>(v)] : Made(v).color;
  }
  Influences SkinOf(int v) const {
    return v < m_n ? m_src.SkinOf(static_cast<std::size_t>(v)) : Made(v).skin;
  }
  const MadeVertex& Made(int v) const { return m_made[static_cast<std::size_t>(v - m_n)]; }

  void Classify();
  void SplitTriangles(MeshCutResult& out);
  void Emit(int side, int a, int b, int c);
  int OnEdge(int a, int b);
  void BuildSide(int side, MeshCutSide& out);
  void BuildCap(int side, MeshCutSide& out, MeshCutResult& result);
  void BuildNewCap(int side, MeshCutSide& out, MeshCutResult& result, std::vector<MadeVertex>& capVertices,
                   std::vector<int>& capTriangles);
  void FinishCap(const std::vector<MadeVertex>& capVertices, std::vector<int> capTriangles, MeshCutSide& out);
  Vec3 CapNormalInMesh(const Influences& skin, Vec3 capNormal) const;
  Vec3 PoseOf(Vec3 p, const Influences& skin) const;

  const MeshCutInput& m_in;
  Source m_src;
  bool m_skinned = false;
  int m_n = 0;
  Plane m_plane;
  std::size_t m_boneLimit = 0;  // influences must index below this (0: no limit)
  std::vector<Vec3> m_posed;
  std::vector<float> m_distance;  // 0 for vertices on the plane
  std::vector<std::uint8_t> m_bad;
  std::vector<MadeVertex> m_made;
  std::unordered_map<std::uint64_t, int> m_madeOnEdge;
  std::array<SideWork, 2> m_sides;  // 0: negative, 1: positive
  std::unique_ptr<CapTessellator> m_tessellator;
  bool m_emittingSection = false;  // while SplitTriangles walks a former cap's triangles
};

// Mat4::MultiplyPoint3x4, inlined: posing every vertex is most of a cut's time.
Vec3 Affine(const Mat4& m, Vec3 p) {
  return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
          m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
          m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

Vec3 Cutter::PoseOf(Vec3 p, const Influences& skin) const {
  if (m_in.palette.empty()) return p;
  // As the renderer draws it: the positive influences blended and divided by their sum; a vertex
  // with none follows the node. Most vertices follow one bone: no blend then.
  std::array<std::size_t, 4> used{};
  std::size_t count = 0;
  for (std::size_t s = 0; s < 4; ++s)
    if (skin.weights[s] > 0) used[count++] = s;
  if (count == 0) return p;
  if (count == 1) return Affine(m_in.palette[static_cast<std::size_t>(skin.bones[used[0]])], p);
  Vec3 sum;
  float total = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const float w = skin.weights[used[k]];
    sum += Affine(m_in.palette[static_cast<std::size_t>(skin.bones[used[k]])], p) * w;
    total += w;
  }
  return sum / total;
}

void Cutter::Classify() {
  const std::size_t n = m_src.vertexCount;
  m_posed.resize(n);
  m_distance.resize(n);
  m_bad.assign(n, 0);
  const bool posing = m_skinned && !m_in.palette.empty();
  for (std::size_t v = 0; v < n; ++v) {
    const Vec3 p = (*m_src.positions)[v];
    bool bad = !Finite(p);
    Vec3 posed = p;
    if (m_skinned && !bad && (posing || m_boneLimit > 0)) {
      const Influences skin = m_src.SkinOf(v);
      for (std::size_t s = 0; s < 4; ++s) {
        const float w = skin.weights[s];
        if (!std::isfinite(w) || w < 0) bad = true;
        if (w > 0 && (skin.bones[s] < 0 || static_cast<std::size_t>(skin.bones[s]) >= m_boneLimit))
          bad = true;
      }
      if (posing && !bad) posed = PoseOf(p, skin);
      bad = bad || !Finite(posed);
    }
    float d = m_plane.SignedDistance(posed);
    if (std::fabs(d) < kOnPlane) d = 0.0f;
    m_posed[v] = posed;
    m_distance[v] = d;
    m_bad[v] = bad ? 1 : 0;
  }
}

void Cutter::Emit(int side, int a, int b, int c) {
  SideWork& work = m_sides[static_cast<std::size_t>(side)];
  std::vector<int>& corners = m_emittingSection ? work.sectionCorners : work.corners;
  corners.insert(corners.end(), {a, b, c});
  const bool pa = OnPlane(a), pb = OnPlane(b), pc = OnPlane(c);
  if (pa && pb) work.planeEdges.emplace_back(a, b);
  if (pb && pc) work.planeEdges.emplace_back(b, c);
  if (pc && pa) work.planeEdges.emplace_back(c, a);
}

int Cutter::OnEdge(int a, int b) {
  const auto lo = static_cast<std::uint64_t>(std::min(a, b)), hi = static_cast<std::uint64_t>(std::max(a, b));
  const auto [slot, added] = m_madeOnEdge.try_emplace((lo << 32) | hi, 0);
  if (!added) return slot->second;
  // The same edge in a neighbouring triangle (its own copies of the two vertices, maybe listed the
  // other way round) must give the same point bit for bit: always interpolate from the endpoint
  // whose posed position sorts first.
  const Vec3 pa = Posed(a), pb = Posed(b);
  if (std::tie(pb.x, pb.y, pb.z) < std::tie(pa.x, pa.y, pa.z)) std::swap(a, b);
  const float da = m_distance[static_cast<std::size_t>(a)], db = m_distance[static_cast<std::size_t>(b)];
  const float t = da / (da - db);
  MadeVertex made;
  made.posed = Lerp3(Posed(a), Posed(b), t);
  made.position = Lerp3(Position(a), Position(b), t);
  if (m_src.normals) made.normal = UnitOr(Lerp3(NormalOf(a), NormalOf(b), t), NormalOf(a));
  if (m_src.colors) made.color = LerpColor(ColorOf(a), ColorOf(b), t);
  if (m_src.hasSkin()) {
    const Influences sa = SkinOf(a), sb = SkinOf(b);
    made.skin = Mix<2>({&sa, &sb}, {1.0f - t, t});
  }
  m_made.push_back(made);
  slot->second = m_n + static_cast<int>(m_made.size()) - 1;
  return slot->second;
}

void Cutter::SplitTriangles(MeshCutResult& out) {
  const std::vector<int>& tris = *m_src.triangles;
  if (tris.size() % 3 != 0) ++out.skippedTriangles;  // a partial triangle at the end
  const auto sign = [&](int v) {
    const float d = m_distance[static_cast<std::size_t>(v)];
    return d > 0 ? 1 : d < 0 ? -1 : 0;
  };
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    m_emittingSection = t / 3 >= m_in.sectionTriangleStart;
    std::array<int, 3> v{tris[t], tris[t + 1], tris[t + 2]};
    bool usable = true;
    for (int i : v) usable = usable && i >= 0 && i < m_n && !m_bad[static_cast<std::size_t>(i)];
    if (!usable) {
      ++out.skippedTriangles;
      continue;
    }
    const std::array<int, 3> s{sign(v[0]), sign(v[1]), sign(v[2])};
    const bool anyNegative = s[0] < 0 || s[1] < 0 || s[2] < 0;
    const bool anyPositive = s[0] > 0 || s[1] > 0 || s[2] > 0;
    if (!anyNegative && !anyPositive) {
      // In the plane: the surface of the half it backs onto (its front faces the other half).
      const Vec3 face = Cross(Posed(v[1]) - Posed(v[0]), Posed(v[2]) - Posed(v[0]));
      Emit(Dot(face, m_plane.normal) > 0 ? 0 : 1, v[0], v[1], v[2]);
      continue;
    }
    if (!anyPositive || !anyNegative) {
      Emit(anyPositive ? 1 : 0, v[0], v[1], v[2]);
      continue;
    }
    const auto sideOf = [&](int k) { return s[static_cast<std::size_t>(k)] > 0 ? 1 : 0; };
    int zero = -1;
    for (int k = 0; k < 3; ++k)
      if (s[static_cast<std::size_t>(k)] == 0) zero = k;
    if (zero >= 0) {
      // Through a vertex: the opposite edge is split and the triangle halved, winding kept.
      const int a = (zero + 1) % 3, b = (zero + 2) % 3;
      const int z = v[static_cast<std::size_t>(zero)], va = v[static_cast<std::size_t>(a)],
                vb = v[static_cast<std::size_t>(b)];
      const int p = OnEdge(va, vb);
      Emit(sideOf(a), z, va, p);
      Emit(sideOf(b), z, p, vb);
      continue;
    }
    // One vertex alone on its side: a triangle there, a quad (two triangles) on the other.
    int lone = 0;
    if (s[1] != s[0] && s[1] != s[2]) lone = 1;
    if (s[2] != s[0] && s[2] != s[1]) lone = 2;
    const int l = v[static_cast<std::size_t>(lone)], b = v[static_cast<std::size_t>((lone + 1) % 3)],
              c = v[static_cast<std::size_t>((lone + 2) % 3)];
    const int p = OnEdge(l, b), q = OnEdge(l, c);
    const int loneSide = sideOf(lone);
    Emit(loneSide, l, p, q);
    Emit(1 - loneSide, p, b, c);
    Emit(1 - loneSide, p, c, q);
  }
}

void Cutter::BuildSide(int side, MeshCutSide& out) {
  const SideWork& work = m_sides[static_cast<std::size_t>(side)];
  // Only the vertices the side uses, in the order its triangles first use them.
  std::vector<int> remap(static_cast<std::size_t>(m_n) + m_made.size(), -1);
  std::vector<int> order;
  std::vector<int> triangles;
  triangles.reserve(work.corners.size());
  for (int v : work.corners) {
    int& slot = remap[static_cast<std::size_t>(v)];
    if (slot < 0) {
      slot = static_cast<int>(order.size());
      order.push_back(v);
    }
    triangles.push_back(slot);
  }
  out.triangleCount = work.corners.size() / 3;
  std::vector<Vec3> positions, normals;
  positions.reserve(order.size());
  for (int v : order) positions.push_back(Position(v));
  if (m_src.normals) {
    normals.reserve(order.size());
    for (int v : order) normals.push_back(NormalOf(v));
  }
  if (m_skinned) {
    auto mesh = std::make_shared<SkinnedMeshData>();
    mesh->vertices = std::move(positions);
    mesh->normals = std::move(normals);
    mesh->triangles = std::move(triangles);
    mesh->bindPoses = m_in.skinned->bindPoses;
    mesh->boneWeights.reserve(order.size());
    for (int v : order) {
      if (v < m_n && m_src.boneWeights) {
        mesh->boneWeights.push_back((*m_src.boneWeights)[static_cast<std::size_t>(v)]);
      } else {
        mesh->boneWeights.push_back(SkinOf(v).ToBoneWeight());
      }
    }
    out.skinned = std::move(mesh);
    return;
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = m_in.plain->name;
  mesh->vertices = std::move(positions);
  mesh->normals = std::move(normals);
  mesh->triangles = std::move(triangles);
  if (m_src.colors) {
    mesh->colors.reserve(order.size());
    for (int v : order) mesh->colors.push_back(ColorOf(v));
  }
  if (m_src.skin) {
    mesh->skin.reserve(order.size());
    for (int v : order) mesh->skin.push_back(SkinOf(v).ToVertexSkin());
  }
  out.plain = std::move(mesh);
}

Vec3 Cutter::CapNormalInMesh(const Influences& skin, Vec3 capNormal) const {
  if (!m_skinned || m_in.palette.empty()) return capNormal;
  // The vertex's blended matrix takes mesh normals to posed ones through its inverse transpose,
  // so a posed normal comes back through the transpose of its linear part.
  std::array<float, 9> m{};
  float total = 0;
  for (std::size_t s = 0; s < 4; ++s) {
    const float w = skin.weights[s];
    if (!(w > 0)) continue;
    const Mat4& bone = m_in.palette[static_cast<std::size_t>(skin.bones[s])];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[static_cast<std::size_t>(r * 3 + c)] += bone(r, c) * w;
    total += w;
  }
  if (!(total > 0)) return capNormal;
  const Vec3 back{m[0] * capNormal.x + m[3] * capNormal.y + m[6] * capNormal.z,
                  m[1] * capNormal.x + m[4] * capNormal.y + m[7] * capNormal.z,
                  m[2] * capNormal.x + m[5] * capNormal.y + m[8] * capNormal.z};
  return UnitOr(back, capNormal);
}

// Twice the signed area of a 2D loop (positive: counter-clockwise).
double TwiceArea(const std::vector<CapTessellator::Point>& points, const std::vector<int>& loop) {
  double sum = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const auto& p = points[static_cast<std::size_t>(loop[i])];
    const auto& q = points[static_cast<std::size_t>(loop[(i + 1) % loop.size()])];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum;
}

bool Inside(const std::vector<CapTessellator::Point>& points, const std::vector<int>& loop,
            CapTessellator::Point p) {
  bool in = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const auto& a = points[static_cast<std::size_t>(loop[i])];
    const auto& b = points[static_cast<std::size_t>(loop[j])];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// One cap polygon: an outline and the holes in it (indices into the loops).
struct CapGroup {
  int outline = -1;
  std::vector<int> holes;
};

// Sorts a side's loops into outlines (clockwise in the cap's frame) and holes, and gives each hole
// to the smallest outline around it. A hole with none around it (a mesh wound inside out) is capped
// on its own; the cap's triangles are turned to face the right way all the same. kept lists the
// loops that are not slivers.
std::vector<CapGroup> GroupLoops(const std::vector<CapTessellator::Point>& points,
                                 const std::vector<std::vector<int>>& loops, std::vector<int>& kept) {
  std::vector<double> area(loops.size(), 0.0);
  std::vector<int> outlines, holes;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    if (loops[i].size() < 3) continue;
    area[i] = 0.5 * TwiceArea(points, loops[i]);
    if (std::fabs(area[i]) < kDegenerateLoopArea) continue;
    (area[i] < 0 ? outlines : holes).push_back(static_cast<int>(i));
    kept.push_back(static_cast<int>(i));
  }
  std::vector<CapGroup> groups;
  std::vector<int> groupOf(loops.size(), -1);
  for (int o : outlines) {
    groupOf[static_cast<std::size_t>(o)] = static_cast<int>(groups.size());
    groups.push_back({o, {}});
  }
  for (int h : holes) {
    const CapTessellator::Point probe =
        points[static_cast<std::size_t>(loops[static_cast<std::size_t>(h)][0])];
    int best = -1;
    for (int o : outlines)
      if (Inside(points, loops[static_cast<std::size_t>(o)], probe) &&
          (best < 0 || -area[static_cast<std::size_t>(o)] < -area[static_cast<std::size_t>(best)]))
        best = o;
    if (best >= 0) {
      groups[static_cast<std::size_t>(groupOf[static_cast<std::size_t>(best)])].holes.push_back(h);
    } else {
      groups.push_back({h, {}});
    }
  }
  return groups;
}

void Cutter::BuildCap(int side, MeshCutSide& out, MeshCutResult& result) {
  std::vector<MadeVertex> capVertices;
  std::vector<int> capTriangles;
  BuildNewCap(side, out, result, capVertices, capTriangles);
  // A former cap's pieces on this side stay cap, with their own vertices.
  const SideWork& work = m_sides[static_cast<std::size_t>(side)];
  std::unordered_map<int, int> sectionIndex;
  for (int v : work.sectionCorners) {
    const auto [slot, added] = sectionIndex.try_emplace(v, static_cast<int>(capVertices.size()));
    if (added) {
      MadeVertex made;
      made.position = Position(v);
      made.posed = Posed(v);
      if (m_src.normals) made.normal = NormalOf(v);
      if (m_src.colors) made.color = ColorOf(v);
      if (m_src.hasSkin()) made.skin = SkinOf(v);
      capVertices.push_back(made);
    }
    capTriangles.push_back(slot->second);
  }
  if (capTriangles.empty()) return;
  FinishCap(capVertices, std::move(capTriangles), out);
}

void Cutter::BuildNewCap(int side, MeshCutSide& out, MeshCutResult& result,
                         std::vector<MadeVertex>& capVertices, std::vector<int>& capTriangles) {
  const SideWork& work = m_sides[static_cast<std::size_t>(side)];
  if (work.planeEdges.empty()) return;
  LoopTracer tracer(kWeldDistance);
  for (const auto& [a, b] : work.planeEdges)
    tracer.AddEdge(tracer.Weld(Posed(a), a), tracer.Weld(Posed(b), b));
  std::vector<std::vector<int>> loops;
  tracer.Trace(loops, result.openLoops);
  if (loops.empty()) return;

  // The cap faces out of its half; loops are seen in a 2D frame whose counter-clockwise turn is
  // that facing, in which the side triangles' own edges run clockwise round an outline and
  // counter-clockwise round a hole.
  const Vec3 capNormal = side == 0 ? m_plane.normal : -m_plane.normal;
  const Vec3 helper = std::fabs(capNormal.x) < 0.9f ? Vec3::Right() : Vec3::Up();
  const Vec3 u = Cross(helper, capNormal).Normalized();
  const Vec3 w = Cross(capNormal, u);
  std::vector<CapTessellator::Point> points(tracer.weldedCount());
  for (std::size_t id = 0; id < points.size(); ++id) {
    const Vec3 p = tracer.position(static_cast<int>(id));
    points[id] = {static_cast<double>(Dot(p, u)), static_cast<double>(Dot(p, w))};
  }

  std::vector<int> kept;
  const std::vector<CapGroup> groups = GroupLoops(points, loops, kept);
  if (kept.empty()) return;

  // Cap vertices: one per welded loop vertex, then the points the tessellator makes.
  std::vector<int> capIndex(points.size(), -1);
  const auto capVertexOf = [&](int id) {
    int& slot = capIndex[static_cast<std::size_t>(id)];
    if (slot < 0) {
      const int v = tracer.representative(id);
      MadeVertex made;
      made.position = Position(v);
      made.skin = SkinOf(v);
      if (m_src.colors) made.color = ColorOf(v);
      made.normal = CapNormalInMesh(made.skin, capNormal);
      slot = static_cast<int>(capVertices.size());
      capVertices.push_back(made);
    }
    return slot;
  };
  for (int i : kept)
    for (int id : loops[static_cast<std::size_t>(i)]) capVertexOf(id);

  if (!m_tessellator) m_tessellator = std::make_unique<CapTessellator>();
  std::vector<const std::vector<int>*> contours;
  std::vector<int> triangles;
  std::vector<CapTessellator::Combined> combined;
  for (const CapGroup& g : groups) {
    contours.assign(1, &loops[static_cast<std::size_t>(g.outline)]);
    for (int h : g.holes) contours.push_back(&loops[static_cast<std::size_t>(h)]);
    if (!m_tessellator->Tessellate(points, contours, triangles, combined)) continue;
    // Points made where contours touch: mixes of the cap vertices around them.
    std::vector<int> combinedIndex(combined.size());
    std::vector<CapTessellator::Point> combinedPoints(combined.size());
    const auto pointOf = [&](int id) {
      return id < static_cast<int>(points.size())
                 ? points[static_cast<std::size_t>(id)]
                 : combinedPoints[static_cast<std::size_t>(id) - points.size()];
    };
    const auto capOf = [&](int id) {
      return id < static_cast<int>(points.size())
                 ? capVertexOf(id)
                 : combinedIndex[static_cast<std::size_t>(id) - points.size()];
    };
    for (std::size_t k = 0; k < combined.size(); ++k) {
      const CapTessellator::Combined& c = combined[k];
      MadeVertex made;
      made.color = Color{0, 0, 0, 0};
      std::array<Influences, 4> skins{};
      std::array<const Influences*, 4> from{};
      std::array<float, 4> amounts{};
      CapTessellator::Point at;
      for (std::size_t s = 0; s < 4; ++s) {
        if (c.from[s] < 0) continue;
        const MadeVertex& source = capVertices[static_cast<std::size_t>(capOf(c.from[s]))];
        const float weight = c.weights[s];
        made.position += source.position * weight;
        made.color.r += source.color.r * weight;
        made.color.g += source.color.g * weight;
        made.color.b += source.color.b * weight;
        made.color.a += source.color.a * weight;
        skins[s] = source.skin;
        from[s] = &skins[s];
        amounts[s] = weight;
        const CapTessellator::Point p = pointOf(c.from[s]);
        at.x += p.x * weight;
        at.y += p.y * weight;
      }
      made.skin = Mix<4>(from, amounts);
      made.normal = CapNormalInMesh(made.skin, capNormal);
      combinedPoints[k] = at;
      combinedIndex[k] = static_cast<int>(capVertices.size());
      capVertices.push_back(made);
    }
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
      const CapTessellator::Point pa = pointOf(a), pb = pointOf(b), pc = pointOf(c);
      const double turn = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
      if (turn < 0) {
        capTriangles.insert(capTriangles.end(), {capOf(a), capOf(c), capOf(b)});
      } else {
        capTriangles.insert(capTriangles.end(), {capOf(a), capOf(b), capOf(c)});
      }
    }
  }

  for (int i : kept) {
    CutEdge& edge = out.edges.emplace_back();
    for (int id : loops[static_cast<std::size_t>(i)]) {
      const MadeVertex& v = capVertices[static_cast<std::size_t>(capIndex[static_cast<std::size_t>(id)])];
      edge.vertices.push_back(v.position);
      edge.normals.push_back(v.normal);
      if (m_skinned) edge.boneWeights.push_back(v.skin.ToBoneWeight());
    }
  }
}

void Cutter::FinishCap(const std::vector<MadeVertex>& capVertices, std::vector<int> capTriangles,
                       MeshCutSide& out) {
  std::vector<Vec3> positions, normals;
  for (const MadeVertex& v : capVertices) {
    positions.push_back(v.position);
    normals.push_back(v.normal);
  }
  if (m_skinned) {
    auto cap = std::make_shared<SkinnedMeshData>();
    cap->vertices = std::move(positions);
    cap->normals = std::move(normals);
    cap->triangles = std::move(capTriangles);
    cap->bindPoses = m_in.skinned->bindPoses;
    for (const MadeVertex& v : capVertices) cap->boneWeights.push_back(v.skin.ToBoneWeight());
    out.skinnedCap = std::move(cap);
    return;
  }
  auto cap = std::make_shared<Mesh>();
  cap->name = m_in.plain->name + " cap";
  cap->vertices = std::move(positions);
  cap->normals = std::move(normals);
  cap->triangles = std::move(capTriangles);
  if (m_src.colors)
    for (const MadeVertex& v : capVertices) cap->colors.push_back(v.color);
  if (m_src.skin)
    for (const MadeVertex& v : capVertices) cap->skin.push_back(v.skin.ToVertexSkin());
  out.plainCap = std::move(cap);
}

MeshCutResult Cutter::Run() {
  MeshCutResult out;
  SPINFORGE_ASSERT(!(m_in.skinned && m_in.plain), "CutMesh takes a skinned or a plain mesh, not both");
  m_skinned = m_in.skinned != nullptr;
  if (m_skinned) {
    const SkinnedMeshData& mesh = *m_in.skinned;
    m_src.positions = &mesh.vertices;
    m_src.triangles = &mesh.triangles;
    m_src.vertexCount = mesh.vertices.size();
    m_src.normals = Source::IfSized(mesh.normals, m_src.vertexCount);
    m_src.boneWeights = Source::IfSized(mesh.boneWeights, m_src.vertexCount);
    m_boneLimit = !m_in.palette.empty() ? m_in.palette.size() : mesh.bindPoses.size();
  } else if (m_in.plain) {
    const Mesh& mesh = *m_in.plain;
    m_src.positions = &mesh.vertices;
    m_src.triangles = &mesh.triangles;
    m_src.vertexCount = mesh.vertices.size();
    m_src.normals = Source::IfSized(mesh.normals, m_src.vertexCount);
    m_src.colors = Source::IfSized(mesh.colors, m_src.vertexCount);
    m_src.skin = Source::IfSized(mesh.skin, m_src.vertexCount);
  } else {
    return out;
  }
  m_n = static_cast<int>(m_src.vertexCount);

  // A plane without a usable normal (a knife swipe of no length) cuts nothing: the whole mesh is
  // on the negative side.
  const float length = m_in.plane.normal.Length();
  const bool usablePlane = std::isfinite(length) && length > 1e-6f && std::isfinite(m_in.plane.distance);
  m_plane.normal = usablePlane ? m_in.plane.normal / length : Vec3::Up();
  m_plane.distance = usablePlane ? m_in.plane.distance / length : 0.0f;

  Classify();
  if (!usablePlane) std::fill(m_distance.begin(), m_distance.end(), -1.0f);
  SplitTriangles(out);
  for (int side = 0; side < 2; ++side) {
    MeshCutSide& target = side == 0 ? out.negative : out.positive;
    BuildSide(side, target);
    BuildCap(side, target, out);
  }
  out.cut = out.negative.triangleCount > 0 && out.positive.triangleCount > 0;
  return out;
}

}  // namespace

MeshCutResult CutMesh(const MeshCutInput& input) {
  return Cutter(input).Run();
}

}  // namespace engine
