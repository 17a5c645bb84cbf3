#include "engine/slicing/SliceWorkers.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

SliceWorkers& SliceWorkers::Of(World& world) {
  return world.State<SliceWorkers>();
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
