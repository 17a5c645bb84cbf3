#pragma once
// LevelReport: one line on standard output for every level that ends, printed after the frame
// that raised its result ("OnPlayerWin" or "OnPlayerLose", heard from the data bank):
//
//   spinforge: level 3 won, 62 of 62 enemies killed, 25 coins paid, purse 310, fight 84.5 s,
//   frames mean 1.21 ms p99 3.40 ms worst 5.02 ms, live objects 5123 (at the start 4101)
//
// (one line). The level is the one the HUD shows (the stored CurrentLevel + 1, read when the fight
// started, before a win advances it); coins paid is the reward the win paid (0 on a loss); purse
// the coins held after it; fight the game seconds from the fight's start ("OnWaveStarting") to the
// result; the frame figures are the wall time of engine.Step() over the frames of the fight; live
// objects is engine::Object::LiveCount() at the end of the result's frame, and in brackets at the
// end of the first frame of the scene the level was played in. The first grows with the fight's
// size (the cut halves, the ragdolls); the second is the same every level while nothing leaks,
// since every level ends in a fresh scene. Everything but the frame figures repeats exactly between
// two simulated runs of one seed; the figures are measured.
//
//   LevelReport report(engine);
//   report.AfterStep(stepSeconds);   // after each engine.Step(), with the step's wall time
//   if (report.endedLevels() >= levels) stop();
//
// Lifetime: as long as the engine it reads. Threading: main thread only.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {
class Engine;
}

class LevelReport {
 public:
  // Milliseconds: the mean, the 99th percentile (nearest rank) and the worst of the steps.
  struct FrameFigures {
    double meanMs = 0;
    double p99Ms = 0;
    double worstMs = 0;
  };
  static FrameFigures Figures(std::vector<double> stepSeconds);

  struct Level {
    int number = 0;
    bool won = false;
    int killed = 0;
    int planned = 0;
    int coinsPaid = 0;
    int purse = 0;
    double fightSeconds = 0;
    FrameFigures frames;
    std::size_t liveObjects = 0;
    std::size_t liveObjectsAtStart = 0;
  };
  static std::string Line(const Level& level);

  // Listens from now on; lines go to out.
  explicit LevelReport(engine::Engine& engine, std::FILE* out = stdout);
  LevelReport(const LevelReport&) = delete;
  LevelReport& operator=(const LevelReport&) = delete;

  // After each step; stepSeconds is its wall time. Prints the line of a level that ended in it.
  void AfterStep(double stepSeconds);
  int endedLevels() const { return static_cast<int>(m_ended.size()); }
  const std::vector<Level>& ended() const { return m_ended; }

 private:
  void OnFightStarting();
  void OnResult(bool won);

  engine::Engine& m_engine;
  std::FILE* m_out;
  engine::Subscription m_starting;
  engine::Subscription m_win;
  engine::Subscription m_lose;

  bool m_fighting = false;
  int m_level = 0;
  double m_fightStart = 0;
  int m_sceneLoads = 0;  // the scene manager's load count as of the last step
  std::size_t m_liveAtSceneStart = 0;
  std::vector<double> m_steps;  // seconds, of this fight's frames
  std::optional<Level> m_pending;
  std::vector<Level> m_ended;
};
