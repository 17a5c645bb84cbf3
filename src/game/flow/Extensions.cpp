/*
 * Adds to a stored int, with the sum held inside the int range.
 */
#include "game/flow/Extensions.h"

#include <cstdint>

#include "databank/core/HeldInt.h"
#include "engine/core/Log.h"

void Extensions::AddInt(Datakeys key, int amount) {
  const int value = Get<int>(key);
  // Summed in 64 bits, so the largest int plus 1 is formed without overflow before it is held.
  const ZelvoGames::Internal::DataBank::HeldInt sum =
      ZelvoGames::Internal::DataBank::HoldInIntRange(std::int64_t{value} + amount);
  if (sum.held)
    engine::Log::WarningOnce("Datakeys {}: the value would pass the {} int; it is held at {}", ToString(key),
                             amount > 0 ? "largest" : "smallest", sum.value);
  Set<int>(key, sum.value);
}
