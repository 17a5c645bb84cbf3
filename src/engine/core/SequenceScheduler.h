#pragma once
// Keeps every suspended sequence of one engine and resumes them at their frame phase (see
// Sequence.h for where each wait resumes). A sequence that throws is ended and its error logged
// with the owner's name; the exception never reaches the frame loop.

#include <memory>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

struct Clock;

class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Clock& clock) : m_clock(clock) {}
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  // Runs the sequence up to its first wait, then keeps it while it waits.
  void Start(const std::shared_ptr<SequenceState>& state, Component* owner);

  // Frame phases.
  void ResumeAfterFixedStep();
  void ResumeFramePhase();
  void ResumeEndOfFrame();

  // Called by a waiting coroutine: stamps the wait with the current frame and time.
  void Enqueue(const std::shared_ptr<SequenceState>& state);
  // Forgets a stopped sequence, destroying its coroutine frame.
  void Drop(SequenceState* state);

  std::size_t waitingCount() const { return m_waiting.size(); }
  void StopAll();

 private:
  void Resume(const std::shared_ptr<SequenceState>& state);
  bool Due(const SequenceState& state, WaitKind phase) const;
  void ResumeWhere(WaitKind phase);

  const Clock& m_clock;
  std::vector<std::shared_ptr<SequenceState>> m_waiting;
  std::uint64_t m_nextOrder = 1;
};

}  // namespace engine
