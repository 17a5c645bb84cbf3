#include "databank/core/ResetDataBank.h"

#include <cassert>
#include <vector>

#include "databank/core/HandlerSet.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

// Never destroyed: providers register from their own function-local statics, whose order of
// construction we do not control.
std::vector<void (*)()>& Clearers() {
  static auto* clearers = new std::vector<void (*)()>();
  return *clearers;
}

}  // namespace

void ResetDataBank() {
  assert(!HandlerSetBase::Raising() &&
         "ResetDataBank was called from inside an event handler; call it between tests");
  for (auto clear : Clearers()) clear();
}

void RegisterDataBankReset(void (*clear)()) {
  Clearers().push_back(clear);
}

}  // namespace ZelvoGames::Internal::DataBank
