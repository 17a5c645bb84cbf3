#pragma once
// PlayerStats: binds the six persisted values of the data bank to the preference store, so they
// survive restarts. Constructing one binds, in this order: CurrentLevel, CoinsAmount,
// UsingVibrations, DamageLevel, SizeLevel, SpinSpeedLevel. Each key is first set to -1 and then
// to the stored value (0 on a first run), so every handler already listening hears the stored
// value; from then on every change of the key is written to the store under the key's name.
// A stored value below 0 under any key but UsingVibrations (an edited or damaged save) is logged
// and replaced by 0, in the bank and in the store. Maxima belong to their users (the Forge's
// upgrade maxima), which clamp what they read.
//
// Lifetime: the game manager keeps the current one; a new scene's game manager replaces it. The
// bindings end with their PlayerStats, so reloads do not pile up handlers that all write the same
// values.

#include <memory>
#include <vector>

#include "engine/core/Subscription.h"
#include "game/flow/Datakeys.h"
#include "utilities/PlayerInt.h"

class PlayerStats {
 public:
  PlayerStats();
  ~PlayerStats();
  PlayerStats(const PlayerStats&) = delete;
  PlayerStats& operator=(const PlayerStats&) = delete;

  // Whether win and lose pulses play; mirrors the haptics switch (set by the vibration button).
  bool areVibrationsOn = false;

  // The binding of a persisted key, or null for a key that is not persisted.
  const ZelvoGames::Internal::Utilities::PlayerInt* Binding(Datakeys key) const;

 private:
  void SetBoundPropertyInt(Datakeys key);

  struct Bound {
    Datakeys key;
    std::unique_ptr<ZelvoGames::Internal::Utilities::PlayerInt> value;
  };
  std::vector<Bound> m_bound;
};
