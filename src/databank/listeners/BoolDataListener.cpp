/*
 * Toggle reads, negates and writes through the base's key handle, so an enabled listener relays
 * its own toggle.
 */
#include "databank/listeners/BoolDataListener.h"

namespace ZelvoGames::Internal::DataBank {

BoolDataListener::~BoolDataListener() = default;

void BoolDataListener::Toggle() {
  bool value = false;
  TryGetValue(value);
  SetValue(!value);
}

}  // namespace ZelvoGames::Internal::DataBank
