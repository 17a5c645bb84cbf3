/*
 * Translates the two key enumerations to and from their member names through one table each. The
 * tables are indexed by enumerator value, so NameOf is a plain lookup and Parse a search that
 * casts the index back.
 */
#include <array>

#include "game/flow/Datakeys.h"
#include "game/flow/EventsKeys.h"

namespace {
// The order must match the enumerators' values: index 3 holds CoinsAmount, which is 3. A name out
// of place would send reads and writes to another key.
constexpr std::array<std::string_view, 13> kDatakeys = {
    "CurrentLevel", "JoystickDualAxis", "JoystickData",    "CoinsAmount",     "CoinsInLevel",
    "StepsInLevel", "CurrentStep",      "CurrentProgress", "UsingVibrations", "DamageLevel",
    "SizeLevel",    "SpinSpeedLevel",   "EndingMultiplier"};
constexpr std::array<std::string_view, 3> kEventsKeys = {"OnPlayerDied", "OnPlayerWin", "OnLevelStart"};

template <class E, std::size_t N>
std::string_view NameOf(E key, const std::array<std::string_view, N>& names) {
  // A negative key becomes a huge unsigned index, so the single bound check turns away both ends.
  auto i = static_cast<std::size_t>(key);
  return i < N ? names[i] : std::string_view{};
}
template <class E, std::size_t N>
std::optional<E> Parse(std::string_view name, const std::array<std::string_view, N>& names) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}
}  // namespace

std::string_view ToString(Datakeys key) {
  return NameOf(key, kDatakeys);
}
std::optional<Datakeys> ParseDatakeys(std::string_view name) {
  return Parse<Datakeys>(name, kDatakeys);
}
std::string_view ToString(EventsKeys key) {
  return NameOf(key, kEventsKeys);
}
std::optional<EventsKeys> ParseEventsKeys(std::string_view name) {
  return Parse<EventsKeys>(name, kEventsKeys);
}
