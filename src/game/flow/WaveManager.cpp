/*
 * Plans a fight's waves up front, then drops them on a timer until they run out or a result is
 * raised. StartNewWaveLevel fills the list of group sizes and the enemy total; the Waves sequence
 * works through that list, and OnEnemyKilled counts towards that total. Both ways of ending meet
 * in FinishWaveLevel, whose flag lets one result through per fight. The plan and the spawning must
 * agree on how many groups a wave has, or the kill count would not meet the total.
 */
#include "game/flow/WaveManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "databank/core/EventProvider.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyGroup.h"
#include "game/flow/Extensions.h"
#include "game/forge/Forge.h"
#include "game/ui/UIManager.h"

namespace {

using ZelvoGames::Internal::DataBank::EventProvider;

constexpr float kTwoPi = 6.2831855f;

// The reward passes the int range at very high levels: 500,000,000 × 5 is already 2.5 billion, so
// it is worked out in long long and clamped here.
int Saturated(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

void WaveManager::Start() {
  // Read once; the rings of later waves are centred on this stored position.
  forgePosition = Forge::Instance().node().transform().position();
}

void WaveManager::StartNewWaveLevel() {
  if (isOngoing) return;
  isOngoing = true;
  m_resultRaised = false;
  amountEnemiesForEachWave.clear();
  currentLevel = Extensions::Get<int>(Datakeys::CurrentLevel);
  currentAmountOfWaves = 0;
  currentAmountEnemiesKilled = 0;
  totalEnemies = 0;

  if (useFakeAmountOfWaves)
    amountOfWaves = fakeAmountOfWaves;
  else
    amountOfWaves = currentLevel <= 4 ? 3 : currentLevel <= 9 ? 4 : 5;
  if (amountOfWaves > kMaxWaves) {
    engine::Log::WarningOnce("WaveManager on '{}': {} waves planned; held at {} (check fakeAmountOfWaves)",
                             node().name(), amountOfWaves, kMaxWaves);
    amountOfWaves = kMaxWaves;
  }
  // The groups grow with the stored level; an edited or enormous one must not plan millions.
  const long long upper = std::max(0LL, static_cast<long long>(currentLevel) / 2) + 15;
  int held = 0;
  for (int i = 0; i < amountOfWaves; ++i) {
    if (i == amountOfWaves - 1 && hasBoss) {
      // A size of 1 is also the mark by which SpawnEnemyWave drops one group instead of two.
      // Ordinary groups start at 8, so they are not mistaken for it.
      amountEnemiesForEachWave.push_back(1);
      totalEnemies += 1;
      continue;
    }
    // At level 10 upper is 20 and, the top being left out, a group has 8 to 19 enemies.
    int n = engine::Random::Range(8, static_cast<int>(std::min<long long>(upper, INT_MAX)));
    if (n > kMaxGroupSize) {
      ++held;
      n = kMaxGroupSize;
    }
    amountEnemiesForEachWave.push_back(n);
    // The list holds the size of one group, and two are dropped: a size of 12 adds 24 to the
    // total.
    totalEnemies += 2 * n;
  }
  if (held > 0)
    engine::Log::Warning(
        "WaveManager on '{}': {} of {} waves would bring groups of more than {} at level {}; "
        "held at {}",
        node().name(), held, amountOfWaves, kMaxGroupSize, currentLevel, kMaxGroupSize);
  Extensions::Set<int>(Datakeys::CoinsInLevel, Saturated(static_cast<long long>(currentLevel) * 5 + 10));
  EventProvider<>::Invoke("OnWaveStarting");
  m_waves->Stop();
  *m_waves = StartSequence(Waves());
}

engine::Sequence WaveManager::Waves() {
  while (currentAmountOfWaves < amountOfWaves && !m_resultRaised) {
    SpawnEnemyWave();
    UIManager::Instance().UpdateCurrentWave(currentAmountOfWaves, amountOfWaves, timeBetweenSubwaves);
    // SpawnEnemyWave has already raised the count, so after the last wave there is no further wait
    // and the sequence ends.
    if (currentAmountOfWaves < amountOfWaves)
      co_await engine::WaitSeconds{static_cast<float>(std::max(timeBetweenSubwaves, 0))};
  }
}

void WaveManager::SpawnEnemyWave() {
  const int n = amountEnemiesForEachWave[static_cast<std::size_t>(currentAmountOfWaves)];
  const float theta = engine::Random::Range(0.0f, 1.0f) * kTwoPi;
  const int groups = n == 1 ? 1 : 2;
  engine::World& world = *node().world();
  for (int g = 0; g < groups; ++g) {
    // The second group stands half of theta further round the ring: 2 radians for the first gives
    // 3 for the second.
    const float a = g == 0 ? theta : 1.5f * theta;
    if (!enemyGroupPrefab) {
      engine::Log::ErrorOnce("WaveManager on '{}': no enemyGroupPrefab; give it the enemy group template",
                             node().name());
      break;
    }
    // The ring lies flat in x and z, at the Forge's own height.
    const engine::Vec3 at{forgePosition.x + kRingRadius * std::cos(a), forgePosition.y,
                          forgePosition.z + kRingRadius * std::sin(a)};
    engine::Node& group = world.Instantiate(*enemyGroupPrefab, at, engine::Quat{});
    if (EnemyGroup* enemies = group.GetComponent<EnemyGroup>())
      enemies->Init(n, useMonsters);
    else
      engine::Log::ErrorOnce("WaveManager on '{}': enemyGroupPrefab '{}' has no EnemyGroup; add one to it",
                             node().name(), enemyGroupPrefab->name());
    currentEnemyGroups.emplace_back(group);
  }
  // Counted even when no group could be dropped, so the loop in Waves still reaches its end.
  ++currentAmountOfWaves;
}

void WaveManager::OnEnemyKilled() {
  ++currentAmountEnemiesKilled;
  UIManager::Instance().UpdateProgressionSlider(currentAmountEnemiesKilled, totalEnemies);
  // Tested for equality, so the win depends on one call for each planned enemy, the boss included.
  if (currentAmountEnemiesKilled == totalEnemies) FinishWaveLevel(true);
}

void WaveManager::FinishWaveLevel(bool hasWon) {
  if (m_resultRaised) return;
  // Set before the events go out, so a handler that calls back into this method is turned away by
  // the check above.
  m_resultRaised = true;
  m_waves->Stop();
  if (hasWon) {
    EventProvider<>::Invoke("OnPlayerWin");
    isOngoing = false;
  } else {
    EventProvider<>::Invoke("OnPlayerLose");
  }
}

void WaveManager::IdlePhaseStarting() {
  if (engine::World* world = node().world())
    for (const auto& handle : currentEnemyGroups)
      if (engine::Node* group = handle.Get()) world->Destroy(*group);
  currentEnemyGroups.clear();
}
