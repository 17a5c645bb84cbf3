/*
 * Computes world matrices for many transforms while composing each shared ancestor once per pass.
 * Of climbs until it meets a known ancestor, then multiplies back down, storing a matrix for each
 * step. An open-addressing table maps a transform's address to its index in m_matrices. Call Clear
 * before each batch, since stored matrices do not follow later movement.
 */
#include "engine/animation/WorldMatrixScratch.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Transform.h"

namespace engine {
namespace {
constexpr std::size_t kFirstSlots = 64;

std::size_t Hash(const Transform* key) {
  // Transforms live inside nodes allocated apart, so the low bits carry little.
  const auto bits = reinterpret_cast<std::uintptr_t>(key);
  return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32);
}
}  // namespace

// Raising the pass number makes every slot stale without touching the table, which keeps its size
// for the next batch.
void WorldMatrixScratch::Clear() {
  m_matrices.clear();
  if (++m_pass == 0) {  // the pass counter wrapped: stale slots would look current
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_pass = 1;
  }
}

WorldMatrixScratch::Slot* WorldMatrixScratch::Find(const Transform* key) {
  if (m_slots.empty()) return nullptr;
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
    Slot& s = m_slots[i];
    // A slot from another pass counts as empty and ends the probe. Insert keeps at least half the
    // table empty, so the loop terminates.
    if (s.pass != m_pass) return nullptr;
    if (s.key == key) return &s;
  }
}

void WorldMatrixScratch::Insert(const Transform* key, std::uint32_t matrix) {
  // Of has already stored the new matrix, so a table of 64 grows at the 32nd: (32 + 1) * 2 is 66.
  // Sizes stay powers of two, as the mask requires.
  if ((m_matrices.size() + 1) * 2 > m_slots.size()) Grow();
  const std::size_t mask = m_slots.size() - 1;
  std::size_t i = Hash(key) & mask;
  while (m_slots[i].pass == m_pass) i = (i + 1) & mask;
  m_slots[i] = {key, m_pass, matrix};
}

void WorldMatrixScratch::Grow() {
  std::vector<Slot> old;
  old.swap(m_slots);
  m_slots.assign(std::max(kFirstSlots, old.size() * 2), Slot{});
  const std::size_t mask = m_slots.size() - 1;
  for (const Slot& s : old) {
    if (s.pass != m_pass) continue;
    std::size_t i = Hash(s.key) & mask;
    while (m_slots[i].pass == m_pass) i = (i + 1) & mask;
    m_slots[i] = s;
  }
}

// The reference points into m_matrices, so use it before the next call to Of or Clear.
const Mat4& WorldMatrixScratch::Of(const Transform& transform) {
  if (const Slot* known = Find(&transform)) return m_matrices[known->matrix];
  m_chain.clear();
  const Transform* t = &transform;
  const Slot* above = nullptr;
  for (; t; t = t->parent()) {
    if ((above = Find(t))) break;
    m_chain.push_back(t);
  }
  // Root first: each matrix is its parent's (known or just made) times its own TRS.
  std::uint32_t parent = above ? above->matrix : 0;
  // The index and flag replace the pointer from here on, because Insert may grow the table and
  // leave above dangling.
  bool hasParent = above != nullptr;
  for (auto it = m_chain.rbegin(); it != m_chain.rend(); ++it) {
    const Transform& n = **it;
    const Mat4 local = Mat4::TRS(n.localPosition(), n.localRotation(), n.localScale());
    const auto index = static_cast<std::uint32_t>(m_matrices.size());
    m_matrices.push_back(hasParent ? m_matrices[parent] * local : local);
    Insert(*it, index);
    parent = index;
    hasParent = true;
  }
  return m_matrices[parent];
}

}  // namespace engine
