#include "databank/core/RaiseScope.h"

#include <vector>

namespace ZelvoGames::Internal::DataBank {
namespace {

// Never destroyed, so a Subscription released during static destruction still finds it.
std::vector<std::unique_ptr<RaiseScope::Deferred>>& Pending() {
  static auto* pending = new std::vector<std::unique_ptr<RaiseScope::Deferred>>();
  return *pending;
}

}  // namespace

void RaiseScope::Dispose(std::unique_ptr<Deferred> object) {
  if (m_depth == 0) return;  // object is deleted here
  Pending().push_back(std::move(object));
  m_hasPending = true;
}

void RaiseScope::FlushPending() noexcept {
  // Deleting a handler may release further subscriptions it owned; those land in a fresh list
  // (or are deleted at once, since no raise runs now), so swap before deleting.
  while (m_hasPending) {
    std::vector<std::unique_ptr<Deferred>> batch;
    batch.swap(Pending());
    m_hasPending = false;
    batch.clear();
  }
}

}  // namespace ZelvoGames::Internal::DataBank
