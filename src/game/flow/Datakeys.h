#pragma once
// The values the game keeps in the data bank. The bank key of a member is its name, so the
// names below are also the preference-store keys of the persisted ones.

#include <cstdint>
#include <optional>
#include <string_view>

enum class Datakeys : std::int32_t {
  CurrentLevel = 0,
  JoystickDualAxis = 1,
  JoystickData = 2,
  CoinsAmount = 3,
  CoinsInLevel = 4,
  StepsInLevel = 5,
  CurrentStep = 6,
  CurrentProgress = 7,
  UsingVibrations = 8,
  DamageLevel = 9,
  SizeLevel = 10,
  SpinSpeedLevel = 11,
  EndingMultiplier = 12,
};

// The member's name, e.g. "CoinsAmount"; "" for a value outside the enumeration.
std::string_view ToString(Datakeys key);
// The member of that exact name (case-sensitive).
std::optional<Datakeys> ParseDatakeys(std::string_view name);
