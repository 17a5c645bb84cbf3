#pragma once
// The body an enemy has: humanoids take the difficulty's clothing and size, monsters keep their
// own and are blown further when killed. Authored on the enemy's template; stored as a 32-bit
// integer; content names the members.

#include <cstdint>

enum class EnemyType : std::int32_t {
  HUMANOID = 0,
  MONSTER = 1,
};
