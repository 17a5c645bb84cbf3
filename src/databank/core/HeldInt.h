#pragma once
// HoldInIntRange: an exact integer result held at the nearest end of the int range. The bank's int
// counters (a purse, a level number) go through it so that they stop at the largest or smallest
// int instead of wrapping round to the other sign (which, for int arithmetic, is undefined).
//
//   const HeldInt sum = HoldInIntRange(std::int64_t{coins} + reward);
//   if (sum.held) Log::WarningOnce("...");   // the caller says so, naming what overflowed
//
// Threading: plain function.

#include <cstdint>
#include <limits>

namespace ZelvoGames::Internal::DataBank {

struct HeldInt {
  int value;  // exact when it fits, else the nearest end of the int range
  bool held;  // whether the exact result did not fit
};

constexpr HeldInt HoldInIntRange(std::int64_t exact) noexcept {
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  if (exact < kMin) return {std::numeric_limits<int>::min(), true};
  if (exact > kMax) return {std::numeric_limits<int>::max(), true};
  return {static_cast<int>(exact), false};
}

}  // namespace ZelvoGames::Internal::DataBank
