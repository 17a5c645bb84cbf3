#pragma once
// WorldMatrixScratch: local-to-world matrices of many nodes of one hierarchy, each composed from
// its parent's, so that a skeleton's palette costs one TRS and one product per distinct node on
// the bones' paths to the root, however deep the bones sit (Mat4::LocalToWorld per bone walks
// and rebuilds every ancestor: bones × depth).
//
//   thread_local WorldMatrixScratch scratch;
//   scratch.Clear();                      // at the start of every use: nothing is kept between
//   for (bone : bones) out.push_back(scratch.Of(bone->transform()));
//
// Clear forgets every node in O(1): between two uses nodes are moved, re-parented, swapped and
// destroyed, so no matrix may outlive the pass that computed it. Results equal
// Mat4::LocalToWorld to float rounding (the products are associated the other way). Parents may
// be asked for after their children, or never: a node whose ancestors are unknown walks up to
// the first known one or to the root.
// The references Of returns stay valid until the next Of or Clear. Storage grows to the largest
// pass and is kept. Threading: one instance per thread (it is scratch, not shared state).

#include <cstdint>
#include <vector>

#include "engine/core/Mat4.h"

namespace engine {

class Transform;

class WorldMatrixScratch {
 public:
  void Clear();
  const Mat4& Of(const Transform& transform);

 private:
  struct Slot {
    const Transform* key = nullptr;
    std::uint32_t pass = 0;  // the slot is in use when it equals m_pass
    std::uint32_t matrix = 0;
  };
  Slot* Find(const Transform* key);
  void Insert(const Transform* key, std::uint32_t matrix);
  void Grow();

  std::vector<Slot> m_slots;  // open addressing, a power of two long, at most half full
  std::vector<Mat4> m_matrices;
  std::vector<const Transform*> m_chain;  // the unknown nodes of one walk up, child first
  std::uint32_t m_pass = 1;
};

}  // namespace engine
