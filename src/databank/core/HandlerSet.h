#pragma once
// HandlerSet<Args...>: the handlers of one name in one provider kind (EventProvider<Args...>), and
// with them the change handlers of the key of that name (DataProvider<T> raises EventProvider<T>).
//
// Dispatch follows the engine's one rule (engine/core/Signal.h), with stable slots as Signal has:
//   - a handler removed during a raise is not called afterwards, not even later in that raise, so a
//     listener destroyed by an earlier handler is never called;
//   - a handler added during a raise is first called by the next raise;
//   - a raise allocates nothing: removal only marks the slot, and dead slots are dropped when the
//     outermost raise of the set has ended.
// A handler that throws ends the raise and the exception reaches the caller of Invoke or SetValue:
// the bank's callers rely on a failing handler stopping the raise rather than being skipped.
//
// Two kinds of entry share the order of registration:
//   - raw delegates (Add, Remove): identity is the delegate (same operation on the same object), so
//     adding one that is already there leaves one entry;
//   - owned functions (AddOwned, RemoveOwned): each is a new entry with an id that is never reused in
//     the process, which is what its Subscription removes; the function lives in its slot.
//
// Internal to the bank. Lifetime: a set must not be destroyed while it is being raised (the bank's
// maps only drop sets in ResetDataBank, which refuses to run inside a raise). Threading: main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"

namespace ZelvoGames::Internal::DataBank {

// What every kind's sets share: the process-wide raise depth and the source of owned ids.
class HandlerSetBase {
 public:
  // Whether any set of any kind is being raised now.
  static bool Raising() noexcept { return s_raising > 0; }

 protected:
  static inline int s_raising = 0;
  static inline std::uint64_t s_nextOwnedId = 1;  // 0 marks a raw delegate
};

template <class... Args>
class HandlerSet : public HandlerSetBase {
 public:
  using Handler = engine::Delegate<const Args&...>;
  using Function = std::function<void(const Args&...)>;

  HandlerSet() = default;
  HandlerSet(const HandlerSet&) = delete;
  HandlerSet& operator=(const HandlerSet&) = delete;
  HandlerSet(HandlerSet&&) noexcept = default;
  HandlerSet& operator=(HandlerSet&&) noexcept = default;

  // Appends handler unless it is already registered; an empty delegate is ignored.
  void Add(Handler handler) {
    if (!handler || Find(handler) != nullptr) return;
    m_slots.push_back(Slot{handler, 0, nullptr, true});
  }

  // Removes handler; does nothing when it is not registered.
  void Remove(Handler handler) {
    if (Slot* slot = Find(handler)) Kill(*slot);
  }

  // Appends function as an entry of its own and returns its id (0, and nothing added, for an empty
  // function).
  std::uint64_t AddOwned(Function function) {
    if (!function) return 0;
    auto owned = std::make_unique<Function>(std::move(function));
    const Handler call = Handler::Of(owned.get());
    const std::uint64_t id = s_nextOwnedId++;
    m_slots.push_back(Slot{call, id, std::move(owned), true});
    return id;
  }

  // Removes the owned entry with that id; does nothing when there is none.
  void RemoveOwned(std::uint64_t id) {
    if (id == 0) return;
    for (Slot& slot : m_slots)
      if (slot.live && slot.ownedId == id) return Kill(slot);
  }

  void Raise(const Args&... args) {
    // Handlers appended during this raise lie past this count and wait for the next one.
    const std::size_t count = m_slots.size();
    if (count == 0) return;
    const RaiseGuard guard(*this);
    for (std::size_t i = 0; i < count; ++i) {
      // Indexed anew each time: a handler may append, and so move the slots.
      const Slot& slot = m_slots[i];
      if (!slot.live) continue;
      const Handler call = slot.call;
      call(args...);
    }
  }

  // Handlers the next raise will call.
  std::size_t size() const {
    std::size_t n = 0;
    for (const Slot& slot : m_slots) n += slot.live ? 1 : 0;
    return n;
  }

 private:
  struct Slot {
    Handler call;
    std::uint64_t ownedId;            // 0 for a raw delegate
    std::unique_ptr<Function> owned;  // the function an owned entry calls
    bool live;
  };

  struct RaiseGuard {
    explicit RaiseGuard(HandlerSet& s) : set(s) {
      ++set.m_depth;
      ++s_raising;
    }
    ~RaiseGuard() {
      --s_raising;
      if (--set.m_depth == 0) set.Compact();
    }
    RaiseGuard(const RaiseGuard&) = delete;
    RaiseGuard& operator=(const RaiseGuard&) = delete;
    HandlerSet& set;
  };

  Slot* Find(Handler handler) {
    for (Slot& slot : m_slots)
      if (slot.live && slot.ownedId == 0 && slot.call == handler) return &slot;
    return nullptr;
  }

  void Kill(Slot& slot) {
    slot.live = false;
    m_hasDead = true;
    Compact();
  }

  // Drops dead slots, keeping the order of the rest; waits while a raise of this set runs, since the
  // function of a dead owned slot may be the one running right now.
  void Compact() {
    if (m_depth > 0 || !m_hasDead) return;
    m_hasDead = false;
    // A dropped function may own registrations that its destruction releases, even in this set:
    // destroy the functions only once the slots are consistent again.
    std::vector<std::unique_ptr<Function>> dropped;
    for (Slot& slot : m_slots)
      if (!slot.live && slot.owned) dropped.push_back(std::move(slot.owned));
    std::erase_if(m_slots, [](const Slot& slot) { return !slot.live; });
  }

  std::vector<Slot> m_slots;
  int m_depth = 0;
  bool m_hasDead = false;
};

}  // namespace ZelvoGames::Internal::DataBank
