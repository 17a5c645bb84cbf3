#pragma once
// Influences: up to four bone influences, the common form of a skinned mesh's BoneWeight and a
// plain mesh's VertexSkin while a cut mixes them. Unused slots have weight 0.
//
//   Influences mid = Mix<2>({&a, &b}, {1 - t, t});   // a point a fraction t from a to b
//
// Plain values; any thread.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/animation/SkinnedMeshData.h"
#include "engine/rendering/Mesh.h"

namespace engine::slicing {

struct Influences {
  std::array<int, 4> bones{};
  std::array<float, 4> weights{};

  static Influences Of(const BoneWeight& w) {
    return {{w.bone0, w.bone1, w.bone2, w.bone3}, {w.weight0, w.weight1, w.weight2, w.weight3}};
  }
  static Influences Of(const VertexSkin& s) {
    Influences out;
    for (std::size_t k = 0; k < 4; ++k) {
      out.bones[k] = s.bones[k];
      out.weights[k] = s.weights[k];
    }
    return out;
  }
  BoneWeight ToBoneWeight() const {
    return {bones[0], bones[1], bones[2], bones[3], weights[0], weights[1], weights[2], weights[3]};
  }
  // Bones come from a VertexSkin (or a mix of them), so they fit its 8 bits.
  VertexSkin ToVertexSkin() const {
    VertexSkin out;
    for (std::size_t k = 0; k < 4; ++k) {
      out.bones[k] = static_cast<std::uint8_t>(bones[k]);
      out.weights[k] = weights[k];
    }
    return out;
  }
};

// A few vertices' influences, each scaled by how much its vertex counts, merged per bone; the four
// largest are kept and renormalised to 1. Ties go to the lower bone so the result does not depend
// on the order the vertices come in. Null entries and amounts <= 0 are left out.
template <std::size_t N>
Influences Mix(const std::array<const Influences*, N>& from, const std::array<float, N>& amounts) {
  std::array<std::pair<int, float>, 4 * N> merged{};
  std::size_t count = 0;
  for (std::size_t v = 0; v < N; ++v) {
    if (!from[v] || !(amounts[v] > 0)) continue;
    for (std::size_t s = 0; s < 4; ++s) {
      const float w = from[v]->weights[s] * amounts[v];
      if (!(w > 0)) continue;
      const int bone = from[v]->bones[s];
      std::size_t k = 0;
      while (k < count && merged[k].first != bone) ++k;
      if (k == count) merged[count++] = {bone, 0.0f};
      merged[k].second += w;
    }
  }
  std::sort(merged.begin(), merged.begin() + static_cast<std::ptrdiff_t>(count),
            [](const auto& a, const auto& b) {
              return a.second != b.second ? a.second > b.second : a.first < b.first;
            });
  count = std::min<std::size_t>(count, 4);
  float total = 0;
  for (std::size_t k = 0; k < count; ++k) total += merged[k].second;
  Influences out;
  for (std::size_t k = 0; k < count; ++k) {
    out.bones[k] = merged[k].first;
    out.weights[k] = merged[k].second / total;
  }
  return out;
}

}  // namespace engine::slicing
