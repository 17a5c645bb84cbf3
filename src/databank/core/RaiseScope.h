#pragma once
// RaiseScope: marks the time during which any event of the bank is being raised, so that an owned
// handler released during a raise (by another handler, by itself, or by its owner dying) is freed
// only once the outermost raise has returned. A raise walks a copy of its handler set, and that copy
// may still point at the released handler; deleting it at once would leave the copy pointing at
// freed memory.
//
// Internal to the bank: EventProvider opens a scope around every raise; OwnedHandler disposes
// through it. Threading: main thread only, like the rest of the bank.

#include <memory>

namespace ZelvoGames::Internal::DataBank {

class RaiseScope {
 public:
  // Anything whose deletion may have to wait for the raises in progress.
  class Deferred {
   public:
    virtual ~Deferred() = default;
  };

  RaiseScope() noexcept { ++m_depth; }
  ~RaiseScope() {
    if (--m_depth == 0 && m_hasPending) FlushPending();
  }
  RaiseScope(const RaiseScope&) = delete;
  RaiseScope& operator=(const RaiseScope&) = delete;

  static bool Raising() noexcept { return m_depth > 0; }

  // Deletes object now when no raise is running, otherwise when the outermost raise ends (also when
  // it ends by an exception).
  static void Dispose(std::unique_ptr<Deferred> object);

 private:
  static void FlushPending() noexcept;

  static inline int m_depth = 0;
  static inline bool m_hasPending = false;
};

}  // namespace ZelvoGames::Internal::DataBank
