/*
 * Lays out a group's enemies in world space, then makes each one from a template and sets it up in
 * place. Init turns the group first, because the spots are computed from its right and forward
 * directions. SpawnNewEnemy then handles one enemy at a time: it picks a template, instantiates
 * it, initialises the Enemy, parents it to the group and, for the first one, attaches an alert
 * icon. Missing content is logged and skipped rather than stopping the loop.
 */
#include "game/enemies/EnemyGroup.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "game/enemies/AlertIcon.h"
#include "game/enemies/Enemy.h"
#include "game/forge/Forge.h"
#include "game/ui/UIPool.h"

void EnemyGroup::Init(int amountOfEnemies, bool useMonsters) {
  engine::Transform& t = transform();
  t.LookAt(Forge::Instance().node().transform().position());
  if (amountOfEnemies == 1) {
    SpawnNewEnemy(OnSpawnArea(t.position()), true, true, useMonsters);
    return;
  }
  // Read once: the group's frame does not change while its enemies are made.
  const engine::Vec3 origin = t.position();
  const engine::Vec3 right = t.right();
  const engine::Vec3 forward = t.forward();
  for (int i = 0; i < amountOfEnemies; ++i) {
    // Columns fall at -5, -2.5, 0 and 2.5 metres. For i = 5 the column is 5 % 4 = 1, giving -2.5,
    // and the row is 5 / 4 = 1, giving 2.5 metres behind the origin.
    const float column = static_cast<float>(i % kColumns) * kSpacing + kFirstColumn;
    const float row = static_cast<float>(i / kColumns) * kSpacing;
    SpawnNewEnemy(OnSpawnArea(origin + right * column - forward * row), i == 0, false, useMonsters);
  }
}

// A draw below 0 also counts as NORMAL and one above 9 as HARD.
EnemyDifficulty EnemyGroup::DifficultyOfDraw(int r) {
  if (r <= 4) return EnemyDifficulty::NORMAL;
  if (r <= 7) return EnemyDifficulty::MEDIUM;
  return EnemyDifficulty::HARD;
}

EnemyDifficulty EnemyGroup::DrawDifficulty() {
  return DifficultyOfDraw(engine::Random::Range(0, 10));
}

engine::Vec3 EnemyGroup::OnSpawnArea(engine::Vec3 spot) {
  engine::NavMeshHit hit;
  // The areas are passed as a bit mask, so the area index is shifted into place instead of being
  // passed as 9.
  if (engine::NavMesh::FindNearestPoint(spot, kSnapDistance, 1 << kSpawnArea, hit)) return hit.position;
  return spot;
}

const engine::Node* EnemyGroup::PickTemplate(bool isBoss, bool useMonsters) const {
  if (!useMonsters) return humanoidEnemyTemplate.get();
  if (isBoss) return monsterBossTemplate.get();
  if (monsterEnemyTemplates.empty()) return nullptr;
  // This is the count, not the last index: the upper bound of Range is exclusive, so with three
  // templates the draw is 0, 1 or 2.
  const int last = static_cast<int>(monsterEnemyTemplates.size());
  return monsterEnemyTemplates[static_cast<std::size_t>(engine::Random::Range(0, last))].get();
}

void EnemyGroup::SpawnNewEnemy(engine::Vec3 enemyPosition, bool hasGroupAlert, bool isBoss,
                               bool useMonsters) {
  const engine::Node* original = PickTemplate(isBoss, useMonsters);
  if (!original) {
    engine::Log::ErrorOnce(
        "EnemyGroup on '{}': no template in {}, so the group makes no enemy; give it one "
        "({{\"template\": \"<file>\"}})",
        node().name(),
        !useMonsters ? "humanoidEnemyTemplate"
        : isBoss     ? "monsterBossTemplate"
                     : "monsterEnemyTemplates");
    return;
  }
  engine::World* world = node().world();
  SPINFORGE_ASSERT(world, "EnemyGroup on '{}': Init on a group outside any world", node().name());
  if (!world) return;
  // Made on its spot, so that it turns to the Forge from where it will stand.
  engine::Node& made = world->Instantiate(*original, enemyPosition, engine::Quat::Identity());
  Enemy* enemy = made.GetComponent<Enemy>();
  if (!enemy) {
    engine::Log::ErrorOnce(
        "EnemyGroup on '{}': the template '{}' has no Enemy component; add one to its root", node().name(),
        original->name());
    // The instance is already in the world by now, so it has to be removed or a body without an
    // Enemy would stay behind.
    world->Destroy(made);
    return;
  }
  enemy->Init(isBoss ? EnemyDifficulty::BOSS : DrawDifficulty());
  made.transform().LookAt(Forge::Instance().node().transform().position());
  made.SetParent(&node());
  enemy->SetPosition(enemyPosition);

  if (!hasGroupAlert) return;
  UIPool* pool = UIPool::Instance();
  engine::Node* icon = pool ? pool->GetPooledObject("GroupAlertIcon") : nullptr;
  AlertIcon* alert = icon ? icon->GetComponent<AlertIcon>() : nullptr;
  if (!alert) {
    engine::Log::WarningOnce(
        "EnemyGroup on '{}': no free \"GroupAlertIcon\" in the UI pool; give the UIPool a GroupAlertIcon "
        "item that expands. The group has no alert.",
        node().name());
    return;
  }
  icon->SetActive(true);
  alert->Init(&made);
}
