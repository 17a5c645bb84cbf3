#pragma once
// EnemyGroup: the unit a wave drops on the spawn ring. Placed there, then initialised once, it
// turns to face the Forge and makes its enemies as its children: a block four wide with rows
// going away from the Forge, or, for a group of one, a single boss. An alert icon from the UI
// pool points at the first enemy.
//
//   EnemyGroup& group = *world.Instantiate(groupTemplate, spot, {}).GetComponent<EnemyGroup>();
//   group.Init(6, /*useMonsters=*/false);
//
// Formation, in the group's frame after it faces the Forge: enemy i stands at
// (i mod 4) × 2.5 − 5 metres along its right and ⌊i / 4⌋ × 2.5 metres behind it. Each spot moves
// onto the spawn area of the navigation mesh (area kSpawnArea) when it lies within kSnapDistance
// of it, and keeps its place otherwise. Each non-boss enemy draws its difficulty (DrawDifficulty).
//
// Templates: node trees outside any world (content), shared with the content that loaded them.
// A missing template makes no enemy and is reported once per group. Units: metres. Threading:
// main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Vector.h"
#include "game/enemies/EnemyDifficulty.h"

class EnemyGroup : public engine::Component {
  SPINFORGE_COMPONENT(EnemyGroup)

 public:
  static constexpr int kColumns = 4;
  static constexpr float kSpacing = 2.5f;       // metres between columns and between rows
  static constexpr float kFirstColumn = -5.0f;  // metres along the group's right
  static constexpr float kSnapDistance = 4.0f;  // metres to the spawn area at most
  static constexpr int kSpawnArea = 9;          // the navigation area of the spawn ring

  // Authored.
  std::shared_ptr<const engine::Node> humanoidEnemyTemplate;
  std::vector<std::shared_ptr<const engine::Node>> monsterEnemyTemplates;  // one is drawn per enemy
  std::shared_ptr<const engine::Node> monsterBossTemplate;

  // Once, right after the group is placed. Fewer than 1 makes nothing; 1 makes a boss.
  void Init(int amountOfEnemies, bool useMonsters);

  // The difficulty of a draw r in 0..9: 0..4 NORMAL, 5..7 MEDIUM, 8..9 HARD.
  static EnemyDifficulty DifficultyOfDraw(int r);
  // Draws r from the shared random generator: NORMAL 50 %, MEDIUM 30 %, HARD 20 %.
  static EnemyDifficulty DrawDifficulty();

 private:
  void SpawnNewEnemy(engine::Vec3 enemyPosition, bool hasGroupAlert, bool isBoss, bool useMonsters);
  const engine::Node* PickTemplate(bool isBoss, bool useMonsters) const;
  // The spot on the spawn area within kSnapDistance, or the spot itself when there is none.
  static engine::Vec3 OnSpawnArea(engine::Vec3 spot);
};
