/*
 * Collects loose triangles in four parallel arrays of positions, normals, colours and bone
 * weights. Each primitive works out its corners, sends them through Place, settles the winding and
 * passes them to Emit, the one method that appends. Placement, colour and weight are read at that
 * moment, so they must be set before the shape they are meant for. The arrays keep equal lengths
 * in multiples of three, which Append, Triangles and the export methods rely on.
 */
#include "artkit/MeshBuilder.h"

#include <cmath>
#include <numbers>

namespace artkit {

using engine::BoneWeight;
using engine::Color;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

void MeshBuilder::SetTransform(Vec3 position, Quat rotation, Vec3 scale) {
  m_position = position;
  // Normalized so that the rotation cannot add a scale of its own in Place.
  m_rotation = rotation.Normalized();
  m_scale = scale;
  // Parity of the negative axes: (-1, 1, 1) and (-1, -1, -1) mirror, while (-1, -1, 1) is just a
  // half turn and keeps the winding.
  m_mirrors = ((scale.x < 0) != (scale.y < 0)) != (scale.z < 0);
}

void MeshBuilder::SetBone(int bone) {
  m_weight = BoneWeight{bone, 0, 0, 0, 1, 0, 0, 0};
}

void MeshBuilder::SetBlend(int boneA, int boneB, float weightB) {
  // The clamp keeps both weights in 0..1 with a sum of 1: 0.25 leaves 0.75 on boneA, and 1.5 puts
  // everything on boneB. fmax also turns a NaN into 0.
  const float b = std::fmin(std::fmax(weightB, 0.0f), 1.0f);
  m_weight = BoneWeight{boneA, boneB, 0, 0, 1 - b, b, 0, 0};
}

Vec3 MeshBuilder::Place(Vec3 p) const {
  return m_position + m_rotation * engine::Scale(p, m_scale);
}

// Expects corners that are already placed and wound. Taking the normal from the placed corners
// keeps it right under uneven scale, with no separate transform for normals.
void MeshBuilder::Emit(Vec3 a, Vec3 b, Vec3 c, Color color, const BoneWeight& weight) {
  Vec3 n = Cross(b - a, c - a);
  // The length of the cross product is twice the triangle's area.
  const float length = n.Length();
  // A sliver contributes nothing visible and would carry no usable normal.
  if (length < 1e-9f) return;
  n = n / length;
  for (Vec3 p : {a, b, c}) {
    m_positions.push_back(p);
    m_normals.push_back(n);
    m_colors.push_back(color);
    m_weights.push_back(weight);
  }
}

// Primitives that are convex orient each face away from a point inside them, which keeps the
// winding right under any placement, mirrored ones included.
namespace {
struct Oriented {
  Vec3 a, b, c;
};
// Swaps b and c when the face normal points towards the inside point. With a (0, 1, 0), b (1, 1,
// 0), c (0, 1, 1) and inside at the origin, the cross product is (0, -1, 0) and the dot product
// -1, so the order becomes a, c, b. The point must lie off the face's plane, or the dot product is
// 0 and the order stays as given.
Oriented Outwards(Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
  if (Dot(Cross(b - a, c - a), a - inside) < 0) return {a, c, b};
  return {a, b, c};
}
}  // namespace

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c) {
  Vec3 pa = Place(a), pb = Place(b), pc = Place(c);
  // A lone triangle has no inside to test against, so the caller's winding is kept and only a
  // mirroring placement reverses it.
  if (m_mirrors) std::swap(pb, pc);
  Emit(pa, pb, pc, m_color, m_weight);
}

// Splits along the diagonal from a to c, so the corners must run round the edge in order.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void MeshBuilder::TaperedBox(Vec3 center, Vec2 bottomSize, Vec2 topSize, float height, Vec2 topOffset) {
  const float h = height * 0.5f;
  const Vec2 hb = bottomSize * 0.5f, ht = topSize * 0.5f;
  // ring[0] is the bottom and ring[1] the top. Both run round the box in the same order, so
  // corners i and i + 1 span one side.
  Vec3 ring[2][4];
  const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    ring[0][i] = Place(center + Vec3{sx[i] * hb.x, -h, sz[i] * hb.y});
    ring[1][i] = Place(center + Vec3{topOffset.x + sx[i] * ht.x, h, topOffset.y + sz[i] * ht.y});
  }
  // Halfway between the centres of the two end faces: a top shifted by 1 in x moves this point by
  // 0.5, keeping it within a leaning box.
  const Vec3 inside = Place(center + Vec3{topOffset.x * 0.5f, 0, topOffset.y * 0.5f});
  auto face = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    Oriented t1 = Outwards(a, b, c, inside);
    Emit(t1.a, t1.b, t1.c, m_color, m_weight);
    Oriented t2 = Outwards(a, c, d, inside);
    Emit(t2.a, t2.b, t2.c, m_color, m_weight);
  };
  face(ring[0][0], ring[0][1], ring[0][2], ring[0][3]);
  face(ring[1][0], ring[1][1], ring[1][2], ring[1][3]);
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    face(ring[0][i], ring[0][j], ring[1][j], ring[1][i]);
  }
}

void MeshBuilder::Box(Vec3 center, Vec3 size) {
  TaperedBox(center, {size.x, size.z}, {size.x, size.z}, size.y);
}

void MeshBuilder::Cylinder(Vec3 base, float height, float bottomRadius, float topRadius, int sides) {
  if (sides < 3) sides = 3;
  std::vector<Vec3> bottom(sides), top(sides);
  for (int i = 0; i < sides; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
    const float x = std::sin(angle), z = std::cos(angle);
    bottom[i] = Place(base + Vec3{x * bottomRadius, 0, z * bottomRadius});
    top[i] = Place(base + Vec3{x * topRadius, height, z * topRadius});
  }
  const Vec3 lowCenter = Place(base), highCenter = Place(base + Vec3{0, height, 0});
  // Any point on the axis strictly between the ends would do; one at either end would lie in a
  // cap's plane, where Outwards cannot decide.
  const Vec3 inside = Place(base + Vec3{0, height * 0.4f, 0});
  auto tri = [&](Vec3 a, Vec3 b, Vec3 c) {
    Oriented t = Outwards(a, b, c, inside);
    Emit(t.a, t.b, t.c, m_color, m_weight);
  };
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    // A radius of 0 leaves no cap to draw at that end.
    if (bottomRadius > 0) tri(lowCenter, bottom[i], bottom[j]);
    if (topRadius > 0) tri(highCenter, top[j], top[i]);
    // A pointed end collapses one of the side triangles; Emit drops it.
    tri(bottom[i], bottom[j], top[j]);
    tri(bottom[i], top[j], top[i]);
  }
}

void MeshBuilder::Sphere(Vec3 center, Vec3 radii, int rings, int segments) {
  if (rings < 2) rings = 2;
  if (segments < 3) segments = 3;
  const float pi = std::numbers::pi_v<float>;
  // Ring 0 is the top pole and the last ring the bottom one. With 4 rings, ring 1 sits at 45
  // degrees, so its height is about 0.71 of radii.y.
  auto point = [&](int ring, int segment) {
    const float polar = pi * static_cast<float>(ring) / static_cast<float>(rings);
    const float azimuth = 2 * pi * static_cast<float>(segment) / static_cast<float>(segments);
    // The poles are written exactly: sin(pi) is not 0 in floats, and every segment must meet there.
    if (ring == 0 || ring == rings) return Place(center + Vec3{0, ring == 0 ? radii.y : -radii.y, 0});
    const Vec3 unit{std::sin(polar) * std::sin(azimuth), std::cos(polar),
                    std::sin(polar) * std::cos(azimuth)};
    return Place(center + engine::Scale(unit, radii));
  };
  const Vec3 inside = Place(center);
  auto tri = [&](Vec3 a, Vec3 b, Vec3 c) {
    Oriented t = Outwards(a, b, c, inside);
    Emit(t.a, t.b, t.c, m_color, m_weight);
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Wrap by index, not by angle: sin(2 pi) is not exactly sin(0), and the seam must close.
      const int next = (s + 1) % segments;
      const Vec3 a = point(r, s), b = point(r, next), c = point(r + 1, next), d = point(r + 1, s);
      // The pole bands have one vertex at the pole, so only one of the two triangles is real.
      if (r > 0) tri(a, b, c);
      // The default 4 rings and 6 segments give 6 x (1 + 2 + 2 + 1) = 36 triangles.
      if (r < rings - 1) tri(a, c, d);
    }
}

void MeshBuilder::Extrude(const std::vector<Vec2>& outline, float depth) {
  const std::size_t n = outline.size();
  if (n < 3) return;
  float area2 = 0;
  Vec2 centroid;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = outline[i], q = outline[(i + 1) % n];
    // Shoelace sum, twice the signed area: the unit square (0, 0), (1, 0), (1, 1), (0, 1) gives 2,
    // and the reverse order -2. Only the sign is used.
    area2 += p.x * q.y - q.x * p.y;
    centroid += p;
  }
  // The plain average of the corners, not weighted by area, so extra points along one edge pull it
  // that way.
  centroid = centroid / static_cast<float>(n);
  const float ccw = area2 > 0 ? 1.0f : -1.0f;  // counter-clockwise in the XY plane
  const float h = depth * 0.5f;
  auto at = [&](Vec2 p, float z) { return Place({p.x, p.y, z}); };
  // Tests against a direction instead of an inside point, so each side wall depends on its own
  // edge alone. The points and the direction must both have been through the placement.
  auto emitOriented = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
    if (Dot(Cross(b - a, c - a), outward) < 0) std::swap(b, c);
    Emit(a, b, c, m_color, m_weight);
  };
  const Vec3 front = m_rotation * engine::Scale(Vec3{0, 0, -1}, m_scale);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = outline[i], q = outline[(i + 1) % n];
    // The outward side of an edge is to its right when the outline runs counter-clockwise.
    const Vec2 edge = q - p;
    // For the unit square's bottom edge (1, 0) this gives (0, -1), pointing down and out; ccw
    // flips it for a clockwise outline.
    const Vec3 outward2d = Vec3{edge.y, -edge.x, 0} * ccw;
    // Under uneven scale this is not the exact normal, but it stays on the outer side of the wall,
    // and only the sign of the dot product matters. Emit computes the real normal.
    const Vec3 outward = m_rotation * engine::Scale(outward2d, m_scale);
    emitOriented(at(p, -h), at(q, -h), at(q, h), outward);
    emitOriented(at(p, -h), at(q, h), at(p, h), outward);
    emitOriented(at(centroid, -h), at(p, -h), at(q, -h), front);
    emitOriented(at(centroid, h), at(p, h), at(q, h), -front);
  }
}

// The other builder's positions already include its own placement, so the two transforms stack.
// Bone indices are copied unchanged, so both builders must count bones in the same list.
void MeshBuilder::Append(const MeshBuilder& other) {
  for (std::size_t i = 0; i + 2 < other.m_positions.size(); i += 3) {
    Vec3 a = Place(other.m_positions[i]), b = Place(other.m_positions[i + 1]),
         c = Place(other.m_positions[i + 2]);
    if (m_mirrors) std::swap(b, c);
    // One colour and one weight stand for the whole triangle, because Emit gave its three vertices
    // the same values.
    Emit(a, b, c, other.m_colors[i], other.m_weights[i]);
  }
}

std::vector<int> MeshBuilder::Triangles() const {
  // Every triangle has its own three vertices (flat shading), in order.
  std::vector<int> triangles(m_positions.size());
  for (std::size_t i = 0; i < triangles.size(); ++i) triangles[i] = static_cast<int>(i);
  return triangles;
}

// Copies the arrays, so the builder can go on growing afterwards. Bone weights are left out here.
engine::Mesh MeshBuilder::ToMesh(std::string name) const {
  engine::Mesh mesh;
  mesh.name = std::move(name);
  mesh.vertices = m_positions;
  mesh.normals = m_normals;
  mesh.colors = m_colors;
  mesh.triangles = Triangles();
  return mesh;
}

std::shared_ptr<const engine::Mesh> MeshBuilder::ToSharedMesh(std::string name) const {
  return std::make_shared<const engine::Mesh>(ToMesh(std::move(name)));
}

// Carries one bone weight per vertex, in vertex order, but no vertex colours.
engine::SkinnedMeshData MeshBuilder::ToSkinned() const {
  engine::SkinnedMeshData data;
  data.vertices = m_positions;
  data.normals = m_normals;
  data.boneWeights = m_weights;
  data.triangles = Triangles();
  return data;
}

}  // namespace artkit
