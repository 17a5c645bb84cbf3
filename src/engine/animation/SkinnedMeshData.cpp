#include "engine/animation/SkinnedMeshData.h"

namespace engine {

std::vector<std::string> SkinnedMeshData::Problems(std::size_t boneCount) const {
  std::vector<std::string> out;
  const std::size_t n = vertices.size();
  if (!normals.empty() && normals.size() != n)
    out.push_back(std::to_string(normals.size()) + " normals for " + std::to_string(n) + " vertices");
  if (boneWeights.size() != n)
    out.push_back(std::to_string(boneWeights.size()) + " bone weights for " + std::to_string(n) +
                  " vertices");
  if (!bindPoses.empty() && bindPoses.size() != boneCount)
    out.push_back(std::to_string(bindPoses.size()) + " bind poses for " + std::to_string(boneCount) +
                  " bones");
  constexpr std::size_t kMaxListed = 8;  // a broken import should not flood the log
  std::size_t listed = 0;
  for (std::size_t v = 0; v < boneWeights.size() && listed < kMaxListed; ++v) {
    const BoneWeight& w = boneWeights[v];
    for (int s = 0; s < 4; ++s) {
      if (w.weight(s) < 0) {
        out.push_back("vertex " + std::to_string(v) + " has a negative weight in slot " + std::to_string(s));
        ++listed;
      } else if (w.weight(s) > 0 && (w.bone(s) < 0 || static_cast<std::size_t>(w.bone(s)) >= boneCount)) {
        out.push_back("vertex " + std::to_string(v) + " names bone " + std::to_string(w.bone(s)) +
                      " but there are " + std::to_string(boneCount) + " bones");
        ++listed;
      }
    }
  }
  if (triangles.size() % 3 != 0)
    out.push_back(std::to_string(triangles.size()) + " triangle indices is not a multiple of 3");
  for (std::size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= n) {
      out.push_back("triangle " + std::to_string(i / 3) + " names vertex " + std::to_string(triangles[i]) +
                    " but there are " + std::to_string(n) + " vertices");
      break;
    }
  return out;
}

}  // namespace engine
