/*
 * Puts hand-placed enemies into play by calling Init on them.
 */
#include "game/enemies/TestEnemyGroup.h"

#include "engine/core/Node.h"
#include "game/enemies/Enemy.h"

void TestEnemyGroup::Start() {
  for (Enemy* enemy : node().GetComponentsInChildren<Enemy>()) enemy->Init(EnemyDifficulty::NORMAL);
}
