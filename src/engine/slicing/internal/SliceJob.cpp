/*
 * Carries out a cut's heavy work, then reports to the owner and marks the job done.
 */
#include "engine/slicing/internal/SliceJob.h"

#include <exception>

#include "engine/slicing/Sliceable.h"

namespace engine::detail {

void SliceJob::Run() {
  try {
    if (data->componentManager) data->componentManager->Classify();
    for (Target& target : targets) {
      target.output = CutMesh(target.input);
      sliced = sliced || target.output.cut;
    }
  } catch (const std::exception& e) {
    failure = e.what();
    // An earlier target may already have set this before a later one threw.
    sliced = false;
  } catch (...) {
    failure = "unknown error";
    sliced = false;
  }
  {
    // Held throughout the hook, so clearing owner waits for it.
    std::lock_guard lock(ownerMutex);
    if (owner) owner->OnSliceFinishedWorkerThread(sliced, data->addData.get());
  }
  m_done.store(true, std::memory_order_release);
}

}  // namespace engine::detail
