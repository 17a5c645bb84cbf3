#include "LevelReport.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <fmt/format.h>

#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/flow/Datakeys.h"
#include "game/flow/WaveManager.h"

namespace {

using ZelvoGames::Internal::DataBank::DataProvider;
using ZelvoGames::Internal::DataBank::EventProvider;

int Stored(Datakeys key) {
  int value = 0;
  DataProvider<int>::TryGetValue(ToString(key), value);
  return value;
}

}  // namespace

LevelReport::FrameFigures LevelReport::Figures(std::vector<double> stepSeconds) {
  FrameFigures f;
  if (stepSeconds.empty()) return f;
  std::sort(stepSeconds.begin(), stepSeconds.end());
  const double n = static_cast<double>(stepSeconds.size());
  f.meanMs = std::accumulate(stepSeconds.begin(), stepSeconds.end(), 0.0) / n * 1000;
  // Nearest rank: the smallest step that at least 99% of the steps do not exceed.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * n));
  f.p99Ms = stepSeconds[std::max<std::size_t>(rank, 1) - 1] * 1000;
  f.worstMs = stepSeconds.back() * 1000;
  return f;
}

std::string LevelReport::Line(const Level& l) {
  return fmt::format(
      "spinforge: level {} {}, {} of {} enemies killed, {} coins paid, purse {}, fight {:.1f} s, frames mean "
      "{:.2f} ms p99 {:.2f} ms worst {:.2f} ms, live objects {} (at the start {})",
      l.number, l.won ? "won" : "lost", l.killed, l.planned, l.coinsPaid, l.purse, l.fightSeconds,
      l.frames.meanMs, l.frames.p99Ms, l.frames.worstMs, l.liveObjects, l.liveObjectsAtStart);
}

LevelReport::LevelReport(engine::Engine& engine, std::FILE* out) : m_engine(engine), m_out(out) {
  m_starting = EventProvider<>::Listen("OnWaveStarting", [this] { OnFightStarting(); });
  m_win = EventProvider<>::Listen("OnPlayerWin", [this] { OnResult(true); });
  m_lose = EventProvider<>::Listen("OnPlayerLose", [this] { OnResult(false); });
}

void LevelReport::OnFightStarting() {
  m_fighting = true;
  m_level = Stored(Datakeys::CurrentLevel) + 1;
  m_fightStart = m_engine.clock().gameTime;
  m_steps.clear();
}

void LevelReport::OnResult(bool won) {
  if (m_pending) return;  // one result per frame is one level
  Level l;
  l.won = won;
  // A result without a fight start (raised by other means) is still a level, numbered as the store
  // reads now (the first scene's handlers run before this listener, so a win there has already
  // advanced it: the fight's start is the reliable moment).
  l.number = m_fighting ? m_level : Stored(Datakeys::CurrentLevel) + 1;
  l.fightSeconds = m_fighting ? m_engine.clock().gameTime - m_fightStart : 0;
  m_pending = l;
}

void LevelReport::AfterStep(double stepSeconds) {
  if (const int loads = m_engine.scenes().loadCount(); loads != m_sceneLoads) {
    m_sceneLoads = loads;
    m_liveAtSceneStart = engine::Object::LiveCount();
  }
  if (m_fighting) m_steps.push_back(stepSeconds);
  if (!m_pending) return;
  Level l = *m_pending;
  m_pending.reset();
  if (const WaveManager* waves = m_engine.world().FindFirstActive<WaveManager>()) {
    l.killed = waves->currentAmountEnemiesKilled;
    l.planned = waves->totalEnemies;
  }
  l.coinsPaid = l.won ? Stored(Datakeys::CoinsInLevel) : 0;
  l.purse = Stored(Datakeys::CoinsAmount);
  l.frames = Figures(std::move(m_steps));
  m_steps.clear();
  m_fighting = false;
  l.liveObjects = engine::Object::LiveCount();
  l.liveObjectsAtStart = m_liveAtSceneStart;
  m_ended.push_back(l);
  std::fprintf(m_out, "%s\n", Line(l).c_str());
  std::fflush(m_out);
}
