#pragma once
// StateHash: one number for the game state that matters when two runs are compared (the end of
// every run's summary line, "state <16 hex digits>"): where the player stands, what the save holds
// and what the purse holds. Equal runs give equal hashes on every machine; a change of one bit
// of a position, one stored key or value, or the purse gives another.
//
// The hash is FNV-1a 64 over these bytes, integers little-endian:
//   "spinforge-state-1"
//   'P', then the player's world x, y, z as the 32-bit patterns of their floats (so -0 is not 0)
//        — or '-' when the world has no node tagged "Player" that is active in the hierarchy
//        (the first one depth-first from the roots counts)
//   the number of stored keys (u32), then for each key in byte order: its length (u32), its bytes,
//        its value (i32)
//   'C', then the data bank's int under "CoinsAmount" (i32) — or '-' when the bank holds none
//
//   std::printf("... %s\n", StateHash::Text(StateHash::Of(&engine.world(), prefs)).c_str());
//
// Threading: main thread (reads the world, the store and the data bank).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
class World;
}  // namespace engine

class StateHash {
 public:
  static std::uint64_t Fnv1a64(std::string_view bytes);
  // The bytes above, with the purse given (nullopt: none); world may be null (no player).
  static std::string CanonicalBytes(const engine::World* world, const engine::PreferenceStore& prefs,
                                    std::optional<int> purse);
  // The hash of the running game: the purse read from the data bank.
  static std::uint64_t Of(const engine::World* world, const engine::PreferenceStore& prefs);
  // "state 0123456789abcdef"
  static std::string Text(std::uint64_t hash);
};
