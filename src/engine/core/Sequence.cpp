/*
 * Connects coroutines to their scheduler: a co_await records its wait in the shared state and
 * enqueues it, and Stop cancels it. Handles hold weak references, so they don't keep a sequence
 * alive.
 */
#include "engine/core/Sequence.h"

#include "engine/core/SequenceScheduler.h"

namespace engine {

SequenceState::~SequenceState() {
  // Drop clears the handle when it destroys the frame, so the frame isn't destroyed twice.
  if (handle) handle.destroy();
}

void SequenceState::Stop() {
  if (finished) return;
  cancelled = true;
  // A running sequence is cleaned up by the scheduler once it suspends or returns.
  if (!running && scheduler) scheduler->Drop(this);
}

void SequenceHandle::Stop() {
  if (auto state = m_state.lock()) state->Stop();
}

bool SequenceHandle::running() const {
  auto state = m_state.lock();
  return state && !state->finished && !state->cancelled;
}

namespace detail {
void WaitBase::Suspend(std::coroutine_handle<Sequence::promise_type> h, WaitKind kind, double seconds,
                       std::function<bool()> until) {
  SequenceState* state = h.promise().state;
  state->wait = kind;
  // For timed waits this is still a duration; Enqueue adds the current time.
  state->resumeAt = seconds;
  state->until = std::move(until);
  if (state->scheduler) state->scheduler->Enqueue(state->shared_from_this());
}
}  // namespace detail

}  // namespace engine
