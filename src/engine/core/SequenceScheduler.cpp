/*
 * Runs coroutines from one wait to the next. Start resumes a sequence at once; its co_await calls
 * Enqueue, which puts it in m_waiting, and a phase method later takes out those that are due and
 * resumes them. Between waits the list holds the scheduler's reference to a sequence, so removing
 * it there can free the state and its frame. Sequences that finish, fail or are cancelled end in
 * Drop.
 */
#include "engine/core/SequenceScheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace engine {

SequenceScheduler::~SequenceScheduler() {
  StopAll();
}

void SequenceScheduler::Start(const std::shared_ptr<SequenceState>& state, Component* owner) {
  state->scheduler = this;
  state->owner = owner;
  state->order = m_nextOrder++;
  Resume(state);
}

void SequenceScheduler::Enqueue(const std::shared_ptr<SequenceState>& state) {
  state->waitFrame = m_clock.frameCount;
  // Turns the duration into a deadline: a wait of 0.5 begun at game time 10 is due at 10.5.
  if (state->wait == WaitKind::GameSeconds) state->resumeAt += m_clock.gameTime;
  if (state->wait == WaitKind::RealSeconds) state->resumeAt += m_clock.realtimeSinceStartup;
  m_waiting.push_back(state);
}

void SequenceScheduler::Drop(SequenceState* state) {
  // Keep the state alive until we are done with it: the erase may release the last reference.
  std::shared_ptr<SequenceState> keep = state->shared_from_this();
  std::erase_if(m_waiting, [state](const auto& s) { return s.get() == state; });
  state->finished = true;
  if (state->handle) {
    auto h = state->handle;
    // Cleared before destroy, so neither the state's destructor nor a second Drop touches the
    // frame again. With finished already set, a Stop called from a destructor in the frame returns
    // at once.
    state->handle = {};
    h.destroy();
  }
}

void SequenceScheduler::StopAll() {
  // The list is moved out and all its sequences marked finished before a frame goes, so
  // destructors in one frame can call Stop on another without changing the list being released.
  auto waiting = std::move(m_waiting);
  m_waiting.clear();
  for (auto& s : waiting) {
    s->cancelled = true;
    s->finished = true;
  }
  waiting.clear();  // destroys the frames
}

void SequenceScheduler::Resume(const std::shared_ptr<SequenceState>& state) {
  // A sequence resumed earlier in the same phase may have stopped this one after it was picked.
  if (state->cancelled || state->finished || !state->handle) {
    Drop(state.get());
    return;
  }
  state->wait = WaitKind::None;
  state->until = nullptr;
  // While this is set, Stop only marks the sequence as cancelled, because the frame can't be
  // destroyed while its code executes.
  state->running = true;
  state->handle.resume();
  state->running = false;
  // The promise stored the exception instead of letting it escape resume; it is rethrown here just
  // to read its message.
  if (state->error) {
    std::string owner = "a sequence";
    if (Component* c = state->owner.Get()) owner = fmt::format("{} on '{}'", c->TypeName(), c->node().name());
    try {
      std::rethrow_exception(state->error);
    } catch (const std::exception& e) {
      Log::Error("a timed sequence of {} failed and was ended: {}", owner, e.what());
    } catch (...) {
      Log::Error("a timed sequence of {} failed with an unknown error and was ended", owner);
    }
    state->error = nullptr;
    state->finished = true;
  }
  // A sequence stopped while running may have enqueued itself at its next wait, so Drop also has
  // to take it out of m_waiting.
  if (state->finished || state->cancelled) Drop(state.get());
}

bool SequenceScheduler::Due(const SequenceState& s, WaitKind phase) const {
  switch (phase) {
    case WaitKind::NextFixedStep:
      return s.wait == WaitKind::NextFixedStep;
    case WaitKind::EndOfFrame:
      return s.wait == WaitKind::EndOfFrame;
    default:
      break;
  }
  // The frame phase: never in the frame the wait began.
  if (s.waitFrame >= m_clock.frameCount) return false;
  switch (s.wait) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::GameSeconds:
      return m_clock.gameTime >= s.resumeAt;
    case WaitKind::RealSeconds:
      return m_clock.realtimeSinceStartup >= s.resumeAt;
    case WaitKind::Until:
      // The test is evaluated once per frame phase, and a wait without a test is due at once.
      return !s.until || s.until();
    default:
      return false;
  }
}

void SequenceScheduler::ResumeWhere(WaitKind phase) {
  std::vector<std::shared_ptr<SequenceState>> due;
  for (const auto& s : m_waiting)
    if (Due(*s, phase)) due.push_back(s);
  if (due.empty()) return;
  // Due sequences leave the list before the first one resumes, since resuming can append to
  // m_waiting. One that waits again is therefore not picked twice in this pass.
  std::erase_if(m_waiting, [&](const auto& s) { return std::find(due.begin(), due.end(), s) != due.end(); });
  // The list follows the order in which waits began, so sorting restores start order: if sequence
  // 1 waited after sequence 2, 1 still resumes first.
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
  for (auto& s : due) Resume(s);
}

void SequenceScheduler::ResumeAfterFixedStep() {
  ResumeWhere(WaitKind::NextFixedStep);
}
void SequenceScheduler::ResumeFramePhase() {
  // NextFrame stands for the whole frame phase here: Due also checks the timed and Until waits.
  ResumeWhere(WaitKind::NextFrame);
}
void SequenceScheduler::ResumeEndOfFrame() {
  ResumeWhere(WaitKind::EndOfFrame);
}

}  // namespace engine
