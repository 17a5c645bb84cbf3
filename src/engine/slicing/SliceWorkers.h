#pragma once
// SliceWorkers: a world's slicing services: the small thread pool cuts run on, whether they run
// there at all, and the material of the cut surfaces when a sliceable names none.
//
//   engine::SliceWorkers::Of(world).SetAsynchronous(false);   // headless runs: same frame, same result
//
// Asynchronous (the default): the mesh work of a cut runs on a worker and its result is applied on
// the main thread a frame or more later, so a frame never waits for a cut. Synchronous: the same
// steps run on the main thread inside Slice and the result is applied by the sliceable's next
// per-frame step, so a run with the same input gives the same frames.
//
// At most maxAppliedPerFrame finished cuts are applied in one frame; the others wait their turn in
// the next frames, so one hammer blow through a crowd spreads its copies over a few frames instead
// of making one long frame.
//
// The pool is made on the first asynchronous cut (a world that never cuts starts no thread) and
// destroyed with the world, after its nodes: a cut still running then is waited for, one still
// queued is dropped. Threading: main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/ThreadPool.h"
#include "engine/rendering/Material.h"

namespace engine {

class World;

class SliceWorkers {
 public:
  static SliceWorkers& Of(World& world);

  bool asynchronous() const { return m_asynchronous; }
  void SetAsynchronous(bool asynchronous) { m_asynchronous = asynchronous; }

  // 1..100 (clamped), default 3: applying one cut of a character costs about 75 µs.
  int maxAppliedPerFrame() const { return m_maxAppliedPerFrame; }
  void SetMaxAppliedPerFrame(int count);
  // True, and counted, when one more cut may be applied in frame `frame` (Time::FrameCount()).
  bool TakeApplySlot(std::uint64_t frame);

  // At most two workers: cuts are short, and the game's own frame needs the other cores.
  ThreadPool& pool();
  bool hasPool() const { return m_pool != nullptr; }

  // Flesh red, lit, drawn from both sides (a cap seen edge-on from inside must not vanish).
  Material& defaultSectionMaterial();

 private:
  bool m_asynchronous = true;
  int m_maxAppliedPerFrame = 3;
  std::uint64_t m_slotFrame = 0;
  int m_slotsTaken = 0;
  std::unique_ptr<Material> m_sectionMaterial;
  std::unique_ptr<ThreadPool> m_pool;  // last member: joined first, while the rest still exists
};

}  // namespace engine
