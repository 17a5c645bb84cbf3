/*
 * Moves the stored level and purse on as levels are won, and reports each start, win and loss as a
 * progression event. OnCreate renews the shared PlayerStats first, because constructing it puts
 * the stored values into the data bank, where the handlers read them.
 */
#include "game/flow/GameManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/haptics/Haptics.h"
#include "game/flow/Extensions.h"
#include "sdk/ZelvoHub.h"

using ZelvoGames::Sdk::ProgressionStatus;
using ZelvoGames::Sdk::ZelvoHub;

std::unique_ptr<PlayerStats> GameManager::playerStats;

namespace {
void Report(ProgressionStatus status) {
  ZelvoHub::Instance().bridge().TrackProgressionEvent(
      status, std::to_string(Extensions::Get<int>(Datakeys::CurrentLevel)), 0);
}
}  // namespace

void GameManager::OnCreate() {
  // The previous scene's bindings end here; the new ones read the same stored values.
  playerStats.reset();
  playerStats = std::make_unique<PlayerStats>();
}

void GameManager::Start() {
  StartSequence(OneFrameLater());
}

engine::Sequence GameManager::OneFrameLater() {
  co_await engine::NextFrame{};
  _oneFrameLater.Invoke();
  // The bindings are already in place by now, so a fake value set here replaces the loaded one and
  // is written to the store too.
  if (useFakeMoney) Extensions::Set<int>(Datakeys::CoinsAmount, fakeStartMoneyAmount);
  if (useFakeLevel) Extensions::Set<int>(Datakeys::CurrentLevel, fakeLevel);
}

void GameManager::OnLevelStart() {
  Report(ProgressionStatus::Start);
}

void GameManager::OnLevelWin() {
  // Reported before the level goes up, so the event carries the level just won: winning level 7
  // reports 7, then stores 8.
  Report(ProgressionStatus::Complete);
  Extensions::IncrementInt(Datakeys::CurrentLevel);
  Extensions::AddInt(Datakeys::CoinsAmount, Extensions::Get<int>(Datakeys::CoinsInLevel));
  if (playerStats && playerStats->areVibrationsOn) engine::Haptics::Success();
}

void GameManager::OnLevelLose() {
  Report(ProgressionStatus::Fail);
  if (playerStats && playerStats->areVibrationsOn) engine::Haptics::Failure();
}

void GameManager::ReloadLevel() {
  engine::Engine::Current().scenes().LoadScene(0);
}
