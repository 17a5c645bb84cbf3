#pragma once
// PlayerInt: one int that survives restarts of the game, kept in the process-wide preference
// store (engine::PreferenceStore::Current()) under `key`.
//
//   PlayerInt coins("CoinsAmount", 0);   // reads the stored value, or 0 when none is stored
//   coins.Set(coins + 1);                // writes the value and the store at once
//
// Write through Set: assigning `value` directly changes this object only, not the store. The
// store in use is the one current at each call (read in the constructor, written in Set); the
// store itself decides when the value reaches the disk.
//
// Equality and hash look at the key only, so two bindings of one key are the same entry of a set
// whatever their values. Comparing with a number does not compile, because it would silently
// compare the value instead: write `int(p) == 5` when that is what you mean.
//
// Threading: main thread only, like the store.

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

namespace ZelvoGames::Internal::Utilities {

class PlayerInt {
 public:
  PlayerInt(std::string key, int defaultValue);

  void Set(int newValue);

  operator int() const { return value; }
  // The decimal text of the value, e.g. "-12".
  std::string ToString() const;

  bool operator==(const PlayerInt& other) const { return key == other.key; }
  template <class U>
  requires std::is_arithmetic_v<U>
  bool operator==(U) const = delete;

  // The preference-store key; an empty key counts as no key (hash 0).
  std::string key;
  int value = 0;
};

}  // namespace ZelvoGames::Internal::Utilities

template <>
struct std::hash<ZelvoGames::Internal::Utilities::PlayerInt> {
  std::size_t operator()(const ZelvoGames::Internal::Utilities::PlayerInt& p) const noexcept {
    return p.key.empty() ? 0 : std::hash<std::string>{}(p.key);
  }
};
