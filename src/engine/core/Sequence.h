#pragma once
// Timed sequences: C++20 coroutines that the engine resumes between frames.
//
//   engine::Sequence Blink() {            // a member coroutine of a component
//     while (true) {
//       Toggle();
//       co_await engine::WaitSeconds{0.5f};
//     }
//   }
//   m_blink = StartSequence(Blink());     // keep the handle to stop it later
//
// Where each wait resumes (see Engine.h for the whole frame):
//   NextFrame        in the next frame's sequence phase, after every Update
//   WaitSeconds      in the first sequence phase at which game time has advanced by the seconds
//   WaitRealSeconds  likewise in real time (unaffected by the time scale)
//   EndOfFrame       after drawing, in the frame the wait began
//   NextFixedStep    after the next physics step (frames without a step do not resume it)
//   WaitUntil        in the first sequence phase, from the next frame on, where the test is true
// Every frame-phase wait resumes in a later frame than the one it started in.
//
// Lifetime: a sequence belongs to the component that started it. It ends, and never runs again,
// when it is stopped, when the component is destroyed, or when the component's node becomes
// inactive. The trap: a coroutine lambda's captures live in the lambda object, not in the
// coroutine; use member coroutines or coroutine functions taking arguments by value.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Component;
class SequenceScheduler;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, NextFixedStep, Until };

// Shared between the scheduler, the owning component and any handles. Internal to the engine.
struct SequenceState : std::enable_shared_from_this<SequenceState> {
  std::coroutine_handle<> handle;
  SequenceScheduler* scheduler = nullptr;
  Handle<Component> owner;
  std::uint64_t order = 0;
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;          // seconds of game or real time for the timed waits
  std::uint64_t waitFrame = 0;  // frame in which the wait began
  std::function<bool()> until;
  bool running = false;
  bool finished = false;
  bool cancelled = false;
  std::exception_ptr error;

  ~SequenceState();
  // Ends the coroutine now unless it is the one running, in which case it ends when it returns
  // control to the scheduler.
  void Stop();
};

class Sequence {
 public:
  struct promise_type {
    // Owned by the Sequence object, then by the scheduler; the coroutine frame is destroyed with it.
    SequenceState* state = nullptr;

    Sequence get_return_object() {
      auto owned = std::make_shared<SequenceState>();
      owned->handle = std::coroutine_handle<promise_type>::from_promise(*this);
      state = owned.get();
      return Sequence(std::move(owned));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->finished = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { state->error = std::current_exception(); }
  };

  Sequence(Sequence&&) = default;
  Sequence& operator=(Sequence&&) = default;
  // A sequence that was never started is simply dropped with its coroutine frame.
  ~Sequence() = default;

  std::shared_ptr<SequenceState> Release() { return std::move(m_state); }

 private:
  explicit Sequence(std::shared_ptr<SequenceState> state) : m_state(std::move(state)) {}
  std::shared_ptr<SequenceState> m_state;
};

// What a component keeps to stop one of its sequences. Empty handles are harmless.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<SequenceState> state) : m_state(std::move(state)) {}

  void Stop();
  // True while the sequence can still run.
  bool running() const;

 private:
  std::weak_ptr<SequenceState> m_state;
};

namespace detail {
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  void Suspend(std::coroutine_handle<Sequence::promise_type> h, WaitKind kind, double seconds = 0,
               std::function<bool()> until = {});
};
}  // namespace detail

struct NextFrame : detail::WaitBase {
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) { Suspend(h, WaitKind::NextFrame); }
};
struct WaitSeconds : detail::WaitBase {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    Suspend(h, WaitKind::GameSeconds, seconds);
  }
};
struct WaitRealSeconds : detail::WaitBase {
  float seconds;
  explicit WaitRealSeconds(float s) : seconds(s) {}
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    Suspend(h, WaitKind::RealSeconds, seconds);
  }
};
struct EndOfFrame : detail::WaitBase {
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) { Suspend(h, WaitKind::EndOfFrame); }
};
struct NextFixedStep : detail::WaitBase {
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) { Suspend(h, WaitKind::NextFixedStep); }
};
struct WaitUntil : detail::WaitBase {
  std::function<bool()> test;
  explicit WaitUntil(std::function<bool()> t) : test(std::move(t)) {}
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    Suspend(h, WaitKind::Until, 0, std::move(test));
  }
};

}  // namespace engine
