#pragma once
// Mesh: triangle geometry shared by renderers. Plain data; build it once and share it through
// std::shared_ptr<const Mesh> (many characters of one kind draw from one mesh).
//
// Positions and normals in the renderer node's space (metres); colors are per-vertex tints
// multiplied with the material colour (empty: white). Triangles list three vertex indices each,
// wound clockwise seen from the front (the world is left-handed).
//
// Skinned meshes also carry skin: per vertex, up to four influences that index the bone palette
// of the renderer drawing them (SkinnedMeshRenderer fills this in; at most kMaxBones bones).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/rendering/Bounds.h"

namespace engine {

// A vertex's bone influences; unused slots have weight 0. A vertex whose weights are all 0 follows
// the renderer's node.
struct VertexSkin {
  std::array<std::uint8_t, 4> bones{};
  std::array<float, 4> weights{};
};

struct Mesh {
  static constexpr int kMaxBones = 255;

  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;     // empty, or one per vertex
  std::vector<Color> colors;     // empty, or one per vertex
  std::vector<int> triangles;    // three indices per triangle
  std::vector<VertexSkin> skin;  // empty, or one per vertex

  // Axis-aligned bounds of the vertices (zero box for an empty mesh).
  Bounds ComputeBounds() const;
  // Flat normals per triangle averaged into each vertex.
  void RecalculateNormals();
  // What is wrong, one line each (empty when sound): count mismatches, indices out of range,
  // values that are not finite.
  std::vector<std::string> Problems() const;
};

}  // namespace engine
