/*
 * Checks a skinned mesh against a renderer's bone count and returns readable messages, changing
 * nothing. Counts are compared first, then influences, then triangle indices; a failed check does
 * not stop the later ones.
 */
#include "engine/animation/SkinnedMeshData.h"

#include <fmt/core.h>

namespace engine {

std::vector<std::string> SkinnedMeshData::Problems(std::size_t boneCount) const {
  std::vector<std::string> out;
  const std::size_t n = vertices.size();
  if (!normals.empty() && normals.size() != n)
    out.push_back(fmt::format("{} normals for {} vertices", normals.size(), n));
  if (boneWeights.size() != n)
    out.push_back(fmt::format("{} bone weights for {} vertices", boneWeights.size(), n));
  if (!bindPoses.empty() && bindPoses.size() != boneCount)
    out.push_back(fmt::format("{} bind poses for {} bones", bindPoses.size(), boneCount));
  constexpr std::size_t kMaxListed = 8;  // a broken import should not flood the log
  std::size_t listed = 0;
  // The limit is tested between vertices, so one that starts with 7 lines listed can still add
  // four and end at 11.
  for (std::size_t v = 0; v < boneWeights.size() && listed < kMaxListed; ++v) {
    const BoneWeight& w = boneWeights[v];
    for (int s = 0; s < 4; ++s) {
      if (w.weight(s) < 0) {
        out.push_back(fmt::format("vertex {} has a negative weight in slot {}", v, s));
        ++listed;
      } else if (w.weight(s) > 0 && (w.bone(s) < 0 || static_cast<std::size_t>(w.bone(s)) >= boneCount)) {
        // Only a slot with positive weight needs a valid bone; an unused slot may hold any index.
        out.push_back(fmt::format("vertex {} names bone {} but there are {} bones", v, w.bone(s), boneCount));
        ++listed;
      }
    }
  }
  if (triangles.size() % 3 != 0)
    out.push_back(fmt::format("{} triangle indices is not a multiple of 3", triangles.size()));
  for (std::size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= n) {
      out.push_back(
          fmt::format("triangle {} names vertex {} but there are {} vertices", i / 3, triangles[i], n));
      // The first bad index is enough. Index position 7, for example, is reported as triangle 2.
      break;
    }
  return out;
}

}  // namespace engine
