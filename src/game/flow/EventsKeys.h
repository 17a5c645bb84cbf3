#pragma once
// Names of three of the game's argument-less events; the bank's event name is the member's name.

#include <cstdint>
#include <optional>
#include <string_view>

enum class EventsKeys : std::int32_t {
  OnPlayerDied = 0,
  OnPlayerWin = 1,
  OnLevelStart = 2,
};

std::string_view ToString(EventsKeys key);
std::optional<EventsKeys> ParseEventsKeys(std::string_view name);
