#pragma once
// Signal<Args...>: a list of handlers called in the order they were connected. Every list of
// callbacks the engine walks (frame phases, log sinks, the data bank's events) follows its rule:
//
//   - a handler disconnected during a dispatch is not called afterwards, not even later in that
//     same dispatch (a dying object is never called);
//   - a handler connected during a dispatch is first called by the next dispatch;
//   - a dispatch allocates nothing: handlers live in stable slots, and removal during a dispatch
//     only marks the slot; it is compacted when the outermost dispatch ends.
//
// A handler may dispatch the same signal again (nested dispatches follow the same rule). A handler
// that throws ends that dispatch and the exception reaches the caller; wrap the handler when each
// one must run regardless (the engine's frame phases do).
//
//   engine::Signal<int> changed;
//   engine::Subscription s = changed.Connect([](int v) { Show(v); });
//   changed.Emit(3);
//
// The subscription may outlive the signal: releasing it then does nothing.
// Threading: main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  // A copy starts with no handlers: subscriptions belong to whoever connected them.
  Signal(const Signal&) : Signal() {}
  Signal& operator=(const Signal&) { return *this; }

  // The handler is called by every later dispatch until the subscription ends.
  [[nodiscard]] Subscription Connect(Handler handler) {
    const std::uint64_t id = m_state->nextId++;
    m_state->slots.push_back(std::make_unique<Slot>(Slot{id, std::move(handler), true}));
    std::weak_ptr<State> weak = m_state;
    return Subscription([weak, id] {
      if (auto state = weak.lock()) state->Disconnect(id);
    });
  }

  void Emit(Args... args) const {
    // Held for the dispatch: a handler may destroy the signal's owner.
    const std::shared_ptr<State> keep = m_state;
    State& s = *keep;
    // Handlers connected during this dispatch are appended past this count.
    const std::size_t count = s.slots.size();
    DispatchScope scope(s);
    for (std::size_t i = 0; i < count; ++i) {
      Slot& slot = *s.slots[i];
      if (slot.live) slot.handler(args...);
    }
  }

  // Handlers that will be called by the next dispatch.
  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& slot : m_state->slots) n += slot->live ? 1 : 0;
    return n;
  }
  bool empty() const { return size() == 0; }

 private:
  struct Slot {
    std::uint64_t id;
    Handler handler;
    bool live;
  };
  struct State {
    std::vector<std::unique_ptr<Slot>> slots;
    std::uint64_t nextId = 1;
    int depth = 0;
    bool needsCompaction = false;

    void Disconnect(std::uint64_t id) {
      for (auto& slot : slots)
        if (slot->id == id && slot->live) {
          slot->live = false;
          needsCompaction = true;
          break;
        }
      Compact();
    }
    void Compact() {
      // A handler being called must not be destroyed under itself: wait for the outermost
      // dispatch to end.
      if (depth > 0 || !needsCompaction) return;
      needsCompaction = false;
      std::erase_if(slots, [](const std::unique_ptr<Slot>& slot) { return !slot->live; });
    }
  };
  struct DispatchScope {
    explicit DispatchScope(State& state) : s(state) { ++s.depth; }
    ~DispatchScope() {
      --s.depth;
      s.Compact();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    State& s;
  };

  std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace engine
