#pragma once
// Enemy: the component on every enemy character. For now it carries what the markers ask of an
// enemy before the rest of it exists: its kind (authored on the template) and its difficulty (set
// when the enemy is initialised), and whether that makes it a boss. The walking, striking, hits
// and death grow on this same component.
//
// Threading: main thread only.

#include "engine/core/Component.h"
#include "game/enemies/EnemyDifficulty.h"
#include "game/enemies/EnemyType.h"

class Enemy : public engine::Component {
  SPINFORGE_COMPONENT(Enemy)

  // Authored.
  EnemyType enemyType = EnemyType::HUMANOID;

  // Run time: set when the enemy is initialised.
  EnemyDifficulty enemyDifficulty = EnemyDifficulty::NORMAL;

  // True exactly when the difficulty is BOSS, whatever the type.
  bool IsBoss() const { return enemyDifficulty == EnemyDifficulty::BOSS; }
};
