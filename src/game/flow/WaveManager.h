#pragma once
// WaveManager: plans and runs the fight phase of a level. StartNewWaveLevel plans the waves (3 up
// to level 4, 4 up to level 9, 5 from level 10; each wave two groups of 8 … level/2 + 14 enemies,
// the last a lone boss with hasBoss), sets the level's reward (CoinsInLevel = level × 5 + 10),
// raises "OnWaveStarting" and drops one wave every timeBetweenSubwaves seconds on a ring of 30 m
// around the Forge, the first at once. OnEnemyKilled counts kills; the last planned one raises
// "OnPlayerWin". FinishWaveLevel(false), wired to the Forge's fall, raises "OnPlayerLose".
// IdlePhaseStarting clears away the groups left.
//
//   WaveManager::Instance().StartNewWaveLevel();   // the fight start control
//
// A result ends the fight: one result per fight (a kill after the loss never raises a win, a
// second loss is not raised again), and no wave drops after it (enemies arriving at a fallen
// Forge would have nothing to do). Bad data is held to sane sizes and said once: at most
// kMaxWaves waves and kMaxGroupSize enemies per group; the reward saturates at the int maximum.
//
// Handlers wired in the scene: StartNewWaveLevel (the start control), FinishWaveLevel(false)
// (the Forge's fall), OnEnemyKilled ("OnEnemyKilled"), IdlePhaseStarting (the idle phase).
// Units: seconds, metres. Threading: main thread only.

#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vector.h"
#include "utilities/Singleton.h"

class WaveManager : public ZelvoGames::Internal::Utilities::Singleton<WaveManager> {
  SPINFORGE_COMPONENT(WaveManager)

 public:
  static constexpr float kRingRadius = 30;   // metres around the Forge
  static constexpr int kMaxWaves = 100;      // an authored or stored count beyond is held here
  static constexpr int kMaxGroupSize = 100;  // enemies in one group

  // Authored.
  std::shared_ptr<const engine::Node> enemyGroupPrefab;  // a template with an EnemyGroup
  int timeBetweenSubwaves = 10;                          // seconds, >= 0
  bool hasBoss = false;                                  // the last wave is one boss
  bool useMonsters = false;
  bool useFakeAmountOfWaves = false;
  int fakeAmountOfWaves = 0;
  // Run time.
  int currentLevel = 0;
  int amountOfWaves = 0;
  int currentAmountOfWaves = 0;  // dropped so far
  int currentAmountEnemiesKilled = 0;
  int totalEnemies = 0;
  std::vector<int> amountEnemiesForEachWave;  // per wave, the size of each of its groups
  std::vector<engine::Handle<engine::Node>> currentEnemyGroups;
  bool isOngoing = false;
  engine::Vec3 forgePosition;

  void Start() override;

  void StartNewWaveLevel();
  void FinishWaveLevel(bool hasWon);
  void OnEnemyKilled();
  void IdlePhaseStarting();

 private:
  engine::Sequence Waves();
  void SpawnEnemyWave();

  engine::NotCopied<engine::SequenceHandle> m_waves;
  bool m_resultRaised = false;  // this fight has had its result
};
