#pragma once
// SkinnedMeshData: a mesh whose vertices follow bones. Plain data, shared by renderers (and handed
// to the slicing worker, which only reads it).
//
// Vertices and normals are in the renderer node's space at bind time (metres). Each vertex has up
// to four influences (bone index into the renderer's bone list, weight 0..1; unused slots have
// weight 0). bindPoses[i] takes a point from mesh space into bone i's space as the bone stood when
// the mesh was bound: inverse(bone local-to-world) * renderer local-to-world, both at bind time.
// Empty bindPoses: the renderer takes them from its bones' pose when it is created.

#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Vector.h"

namespace engine {

struct BoneWeight {
  int bone0 = 0, bone1 = 0, bone2 = 0, bone3 = 0;
  float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;

  int bone(int slot) const { return slot == 0 ? bone0 : slot == 1 ? bone1 : slot == 2 ? bone2 : bone3; }
  float weight(int slot) const {
    return slot == 0 ? weight0 : slot == 1 ? weight1 : slot == 2 ? weight2 : weight3;
  }
};

struct SkinnedMeshData {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;            // empty, or one per vertex
  std::vector<BoneWeight> boneWeights;  // one per vertex
  std::vector<int> triangles;           // three vertex indices per triangle
  std::vector<Mat4> bindPoses;          // one per bone

  // What is wrong with the data for a renderer with boneCount bones, one line each (empty when
  // sound): mismatched counts, bone indices out of range, negative weights, triangle indices out
  // of range. Each line names the vertex, bone or triangle.
  std::vector<std::string> Problems(std::size_t boneCount) const;
};

}  // namespace engine
