#pragma once
// Mesh: triangle geometry shared by renderers. Plain data; build it once and share it through
// std::shared_ptr<const Mesh> (many characters of one kind draw from one mesh).
//
// Positions and normals in the renderer node's space (metres); colors are per-vertex tints
// multiplied with the material colour (empty: white). Triangles list three vertex indices each,
// wound clockwise seen from the front (the world is left-handed).

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/rendering/Bounds.h"

namespace engine {

struct Mesh {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;   // empty, or one per vertex
  std::vector<Color> colors;   // empty, or one per vertex
  std::vector<int> triangles;  // three indices per triangle

  // Axis-aligned bounds of the vertices (zero box for an empty mesh).
  Bounds ComputeBounds() const;
  // Flat normals per triangle averaged into each vertex.
  void RecalculateNormals();
  // What is wrong, one line each (empty when sound): count mismatches, indices out of range.
  std::vector<std::string> Problems() const;
};

}  // namespace engine
