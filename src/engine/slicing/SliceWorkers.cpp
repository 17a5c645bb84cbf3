/*
 * Holds one world's slicing settings, makes its thread pool and cap material on first use, and
 * rations how many finished cuts a frame applies.
 */
#include "engine/slicing/SliceWorkers.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

SliceWorkers& SliceWorkers::Of(World& world) {
  return world.State<SliceWorkers>();
}

void SliceWorkers::SetMaxAppliedPerFrame(int count) {
  m_maxAppliedPerFrame = std::clamp(count, 1, 100);
}

bool SliceWorkers::TakeApplySlot(std::uint64_t frame) {
  // The first call in a new frame restarts the count; with the default of 3, a fourth call in that
  // frame gets false.
  if (frame != m_slotFrame) {
    m_slotFrame = frame;
    m_slotsTaken = 0;
  }
  if (m_slotsTaken >= m_maxAppliedPerFrame) return false;
  ++m_slotsTaken;
  return true;
}

ThreadPool& SliceWorkers::pool() {
  if (!m_pool) m_pool = std::make_unique<ThreadPool>(std::min(2, ThreadPool::DefaultThreadCount()));
  return *m_pool;
}

Material& SliceWorkers::defaultSectionMaterial() {
  if (!m_sectionMaterial) {
    m_sectionMaterial = std::make_unique<Material>("Section", Color{0.62f, 0.08f, 0.10f, 1.0f});
    m_sectionMaterial->SetDoubleSided(true);
  }
  return *m_sectionMaterial;
}

}  // namespace engine
