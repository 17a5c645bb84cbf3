#pragma once
// How strong an enemy is. The value scales its life and damage and picks its clothing colour (an
// index into the enemy's materials); BOSS also makes it a boss (bigger, tagged, not staggered).
// Stored as a 32-bit integer; content names the members.

#include <cstdint>

enum class EnemyDifficulty : std::int32_t {
  NORMAL = 0,
  MEDIUM = 1,
  HARD = 2,
  BOSS = 3,
};
