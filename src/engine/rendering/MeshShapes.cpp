/*
 * Builds boxes and planes from quads that share no vertices, so each face keeps its own normal and
 * edges stay hard: a box has 24 vertices and 12 triangles.
 */
#include "engine/rendering/MeshShapes.h"

namespace engine {
namespace {

// Adds a quad with corners a, b, c, d in clockwise order seen from the front.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color tint) {
  // Taken before the pushes, so the indices point at this quad's own vertices: the second quad has
  // base 4 and adds 4, 5, 6 and 4, 6, 7.
  const int base = static_cast<int>(m.vertices.size());
  for (Vec3 p : {a, b, c, d}) {
    m.vertices.push_back(p);
    m.normals.push_back(normal);
    m.colors.push_back(tint);
  }
  m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

std::shared_ptr<Mesh> MeshShapes::Box(Vec3 size, Color tint) {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  const Vec3 h = size * 0.5f;
  const float x = h.x, y = h.y, z = h.z;
  // Corner order sets the visible side: here (b - a) x (c - a) gives (0, 0, -4xy), along the
  // normal passed in.
  AddQuad(*m, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}, {0, 0, -1}, tint);  // front (-Z)
  AddQuad(*m, {x, -y, z}, {x, y, z}, {-x, y, z}, {-x, -y, z}, {0, 0, 1}, tint);       // back
  AddQuad(*m, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-x, -y, -z}, {-1, 0, 0}, tint);  // left
  AddQuad(*m, {x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}, {1, 0, 0}, tint);       // right
  AddQuad(*m, {-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, {0, 1, 0}, tint);       // top
  AddQuad(*m, {-x, -y, z}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {0, -1, 0}, tint);  // bottom
  return m;
}

std::shared_ptr<Mesh> MeshShapes::Plane(float width, float depth, Color tint) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  const float x = width * 0.5f, z = depth * 0.5f;
  AddQuad(*m, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0, 1, 0}, tint);
  return m;
}

}  // namespace engine
