#pragma once
// SliceJob: one cut between Sliceable::Slice and the moment its result is applied. The main thread
// fills in the inputs, a worker (or the main thread, synchronously) runs Run(), and the main thread
// collects the outputs once done() is true.
//
// Threading: inputs are written before Run and only read by it; outputs are written by Run and
// read by the main thread after done() (acquire/release). `owner` is guarded by ownerMutex: the
// sliceable clears it when it goes away, so the worker never calls into a dead component.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/slicing/MeshCut.h"
#include "engine/slicing/SliceData.h"

namespace engine {

class Renderer;
class Sliceable;

namespace detail {

struct SliceJob {
  struct Target {
    Handle<Renderer> renderer;
    MeshCutInput input;
    MeshCutResult output;  // written by Run
  };

  std::vector<Target> targets;
  std::shared_ptr<SliceData> data;

  // Outputs beyond the targets'.
  bool sliced = false;
  std::string failure;  // what went wrong on the worker, for the main thread to log

  std::mutex ownerMutex;
  Sliceable* owner = nullptr;

  void Run();
  bool done() const { return m_done.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> m_done{false};
};

}  // namespace detail
}  // namespace engine
