#pragma once
// GameManager: the level loop's bookkeeping. When created it binds the persisted values (a new
// PlayerStats); one frame after the scene starts it runs _oneFrameLater and applies the creative
// overrides. Its four handlers are wired in the scene: OnLevelStart with the fight's start,
// OnLevelWin on "OnPlayerWin", OnLevelLose on "OnPlayerLose", ReloadLevel on the end-of-level panel.

#include <memory>

#include "engine/core/CallbackList.h"
#include "engine/core/Sequence.h"
#include "game/flow/PlayerStats.h"
#include "utilities/Singleton.h"

class GameManager : public ZelvoGames::Internal::Utilities::Singleton<GameManager> {
  SPINFORGE_COMPONENT(GameManager)

  // After the data bank's loader, before everything else.
  static constexpr int kExecutionOrder = -900;
  int ExecutionOrder() const override { return kExecutionOrder; }

  // Callbacks run one frame after the scene starts.
  engine::CallbackList<> _oneFrameLater;

  // The bound statistics of the current scene.
  static std::unique_ptr<PlayerStats> playerStats;

  // Creatives: overrides for recording advertising footage.
  bool useFakeMoney = false;
  int fakeStartMoneyAmount = 12980;
  bool useFakeLevel = false;
  int fakeLevel = 0;

  void OnCreate() override;
  void Start() override;

  void OnLevelStart();
  void OnLevelWin();
  void OnLevelLose();
  void ReloadLevel();

 private:
  engine::Sequence OneFrameLater();
};
