// The real level's fight, simulated only (the engine stepped, no render pipeline at all), played
// as a thumb plays it: a tap on the HUD's Fight button, then a drag from the screen's centre
// pushed 80 px towards the nearest live enemy (screen up is the world's +z and screen right its +x
// under the level's camera). Every figure is wall time of Engine::Step alone, per frame.
//
// - BM_Fight/L: the fight at stored level L - 1 (the HUD's "LEVEL L"), to the win, the loss or
//   120 game seconds: mean, p99 and longest frame, the longest frame in which a wave dropped (its
//   groups made, the pools' takes, the life bars), and on average the live enemies and the moving
//   ragdoll bodies (dynamic bodies still moving).
// - BM_FightForgeHolds/L: the same with the Forge's life out of reach: every wave drops and the
//   crowd at the Forge grows until the win or the cap.
// - BM_MarchingEnemies/W: W waves dropped at once (the wave manager's own path, shortened by
//   useFakeAmountOfWaves and no pause between waves), the player left standing: the frames of the
//   march before any enemy reaches the Forge, as cost against live enemies.
// - BM_FiftyLevels: 50 short fights (one boss each) one after another in one engine, each ended
//   by its panel's Continue or Retry, which reloads the scene: live nodes and resident memory
//   after each, first, last and largest.
//
// One iteration is one whole fight (or march, or 50 fights), so each is run once.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "TypeRegistration.h"
#include "databank/core/EventProvider.h"
#include "databank/core/ResetDataBank.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneList.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Sprite.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/flow/WaveManager.h"
#include "game/forge/Forge.h"
#include "game/player/PlayerController.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec2;
using engine::Vec3;
using ZelvoGames::Internal::DataBank::EventProvider;

constexpr Vec2 kCentre{640, 360};  // of the 1280×720 picture
constexpr float kPush = 80;        // pixels: the joystick's full deflection at this size
constexpr int kFps = 60;

void Touch(engine::InputEvent::Type type, Vec2 at) {
  engine::InputEvent e;
  e.type = type;
  e.kind = engine::PointerKind::Touch;
  e.pointerId = 0;
  e.position = at;
  engine::Input::Instance().Inject(e);
}

std::size_t NodesUnder(const engine::Node& node) {
  std::size_t n = 1;
  for (const auto& child : node.children()) n += NodesUnder(*child);
  return n;
}

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The real level in a fresh engine with the data bank and resources of no earlier run, and
// CurrentLevel stored before it loads, as a player's saved progress is.
class Level {
 public:
  explicit Level(int storedLevel) {
    static const bool registered = (RegisterAllTypes(), true);
    (void)registered;
    ZelvoGames::Internal::DataBank::ResetDataBank();
    engine::Resources::UnloadAll();
    engine::PreferenceStore::SetCurrent(m_prefs.get());
    m_prefs->SetInt("CurrentLevel", storedLevel);
    engine::Resources::SetContentRoot(SPINFORGE_CONTENT_DIR);
    engine::content::ContentLoader::RegisterResourceLoader();
    engine::Sprite::RegisterSpriteLoader();
    engine::Screen::SetSize(1280, 720);
    engine::Input::Instance().Reset();
    engine::content::SceneList::Register(m_engine.scenes());
    m_input = engine::InstallInput(m_engine);
    m_loaded = m_engine.Start(0);
    m_results.push_back(EventProvider<>::Listen("OnPlayerWin", [this] { ++wins; }));
    m_results.push_back(EventProvider<>::Listen("OnPlayerLose", [this] { ++losses; }));
    Step();  // the HUD laid out
  }
  ~Level() {
    m_results.clear();
    m_input = {};
    engine::Input::Instance().Reset();
    GameManager::playerStats.reset();
    engine::PreferenceStore::SetCurrent(nullptr);
  }
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  bool loaded() {
    return m_loaded && PlayerController::Instance() && m_engine.world().FindFirstActive<WaveManager>();
  }
  engine::World& world() { return m_engine.world(); }
  int results() const { return wins + losses; }

  // One frame; its wall time in milliseconds.
  double Step() {
    const auto start = Clock::now();
    m_engine.Step();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  // The middle of a HUD element in screen pixels (its corners are pixels on the overlay canvas).
  engine::Node* Find(std::string_view name) { return world().FindNode(name); }
  static Vec2 CentreOf(const engine::Node& element) {
    const auto c = element.GetComponent<engine::RectTransform>()->worldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  // A tap: down, a frame, up, a frame; each frame's time goes to `frames` when given.
  bool TapOn(std::string_view name, std::vector<double>* frames = nullptr) {
    engine::Node* element = Find(name);
    if (!element) return false;
    const Vec2 at = CentreOf(*element);
    Touch(engine::InputEvent::Type::PointerDown, at);
    const double down = Step();
    Touch(engine::InputEvent::Type::PointerUp, at);
    const double up = Step();
    if (frames) frames->insert(frames->end(), {down, up});
    return true;
  }

  // The thumb: held at the centre and pushed towards the nearest live enemy (back at the centre
  // when there is none), re-aimed every tenth of a second as a person does (the search walks the
  // whole scene, and the benchmark should not cost more than the game). Call before each frame.
  void Steer() {
    if (!m_thumbDown) {
      Touch(engine::InputEvent::Type::PointerDown, kCentre);
      m_thumbDown = true;
      m_aimed = 0;
      return;
    }
    if (m_aimed++ % 6 != 0) return;
    const PlayerController* player = PlayerController::Instance();
    if (!player) return;
    const Vec3 at = player->node().transform().position();
    Vec3 way{};
    float best = std::numeric_limits<float>::max();
    for (const Enemy* e : world().FindAllActive<Enemy>()) {
      if (e->isDead) continue;
      const Vec3 d = e->node().transform().position() - at;
      if (d.SqrLength() < best) best = d.SqrLength(), way = d;
    }
    const Vec2 flat{way.x, way.z};
    Touch(engine::InputEvent::Type::PointerMove,
          flat.SqrLength() > 1e-6f ? kCentre + flat.Normalized() * kPush : kCentre);
  }
  void LiftThumb() {
    if (!m_thumbDown) return;
    Touch(engine::InputEvent::Type::PointerUp, kCentre);
    m_thumbDown = false;
  }

  int LiveEnemies() {
    int n = 0;
    for (const Enemy* e : m_engine.world().FindAllActive<Enemy>()) n += !e->isDead;
    return n;
  }
  std::size_t MovingBodies() {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(m_engine.world());
    return physics ? physics->activeBodyCount() : 0;
  }
  std::size_t Nodes() {
    std::size_t n = 0;
    for (const auto& root : m_engine.world().roots()) n += NodesUnder(*root);
    return n;
  }

  int wins = 0, losses = 0;

 private:
  std::unique_ptr<engine::PreferenceStore> m_prefs = engine::PreferenceStore::InMemory();
  engine::Engine m_engine{[] {
    engine::EngineSettings s;
    s.deterministic = true;
    s.seed = 7;
    return s;
  }()};
  engine::Subscription m_input;
  std::vector<engine::Subscription> m_results;
  bool m_loaded = false;
  bool m_thumbDown = false;
  int m_aimed = 0;
};

struct FrameTimes {
  std::vector<double> ms;
  double Mean() const {
    double sum = 0;
    for (double t : ms) sum += t;
    return ms.empty() ? 0 : sum / static_cast<double>(ms.size());
  }
  double Percentile(double p) const {
    if (ms.empty()) return 0;
    std::vector<double> sorted = ms;
    const auto k = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
    return sorted[k];
  }
  double Longest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
  double Total() const { return Mean() * static_cast<double>(ms.size()); }
};

void Fight(benchmark::State& state, bool forgeHolds) {
  const int shownLevel = static_cast<int>(state.range(0));
  constexpr int kCapFrames = 120 * kFps;
  for (auto _ : state) {
    Level level(shownLevel - 1);
    if (!level.loaded()) {
      state.SkipWithError("the level did not load");
      return;
    }
    WaveManager& waves = WaveManager::Instance();
    if (forgeHolds) Forge::Instance().totalLife = 1'000'000'000;
    FrameTimes frames;
    frames.ms.reserve(kCapFrames);
    // The first wave drops in the tap's frames.
    if (!level.TapOn("Fight Button", &frames.ms) || !waves.isOngoing) {
      state.SkipWithError("the level has no Fight Button, or its tap started no fight");
      return;
    }
    double waveDrop = std::max(frames.ms[0], frames.ms[1]), enemies = 0, bodies = 0;
    int samples = 0;
    while (level.results() == 0 && static_cast<int>(frames.ms.size()) < kCapFrames) {
      level.Steer();
      const int dropped = waves.currentAmountOfWaves;
      const double ms = level.Step();
      frames.ms.push_back(ms);
      if (waves.currentAmountOfWaves > dropped) waveDrop = std::max(waveDrop, ms);
      if (frames.ms.size() % 10 == 0) {
        enemies += level.LiveEnemies();
        bodies += static_cast<double>(level.MovingBodies());
        ++samples;
      }
    }
    level.LiftThumb();
    state.SetIterationTime(frames.Total() / 1000.0);
    state.counters["mean_ms"] = frames.Mean();
    state.counters["p99_ms"] = frames.Percentile(0.99);
    state.counters["max_ms"] = frames.Longest();
    state.counters["wave_drop_ms"] = waveDrop;
    state.counters["seconds"] = static_cast<double>(frames.ms.size()) / kFps;
    state.counters["enemies"] = samples ? enemies / samples : 0;
    state.counters["ragdoll_bodies"] = samples ? bodies / samples : 0;
    state.counters["planned"] = waves.totalEnemies;
    state.counters["killed"] = waves.currentAmountEnemiesKilled;
    state.counters["won"] = level.wins;
    state.counters["forge_life"] = Forge::Instance().currentLife;
    state.counters["player_alive"] = PlayerController::Instance()->isAlive;
  }
}
void BM_Fight(benchmark::State& state) {
  Fight(state, false);
}
// One whole fight per case, timed by its frames alone.
void Once(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}
void Levels(benchmark::internal::Benchmark* b) {
  for (int level : {1, 10, 30, 100}) b->Arg(level);
  Once(b);
}
BENCHMARK(BM_Fight)->Apply(Levels);

// The same with the Forge's life raised out of reach, so that every planned wave drops and the
// crowd at the Forge grows while the player cuts: the fight to its win or the 120 s cap.
void BM_FightForgeHolds(benchmark::State& state) {
  Fight(state, true);
}
BENCHMARK(BM_FightForgeHolds)->Apply(Levels);

void BM_MarchingEnemies(benchmark::State& state) {
  const int wavesAtOnce = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Level level(0);
    if (!level.loaded()) {
      state.SkipWithError("the level did not load");
      return;
    }
    WaveManager& waves = WaveManager::Instance();
    waves.useFakeAmountOfWaves = true;
    waves.fakeAmountOfWaves = wavesAtOnce;
    waves.hasBoss = false;
    waves.timeBetweenSubwaves = 0;
    if (!level.TapOn("Fight Button") || !waves.isOngoing) {
      state.SkipWithError("the Fight Button's tap started no fight");
      return;
    }
    // The last wave drops a frame after the one before; then the enemies stand for a second and
    // walk the 30 m to the Forge: four seconds of marching after the first.
    for (int i = 0; i < wavesAtOnce + kFps; ++i) level.Step();
    FrameTimes frames;
    for (int i = 0; i < 4 * kFps; ++i) frames.ms.push_back(level.Step());
    state.SetIterationTime(frames.Total() / 1000.0);
    const int live = level.LiveEnemies();
    state.counters["enemies"] = live;
    state.counters["ragdoll_bodies"] = static_cast<double>(level.MovingBodies());
    state.counters["mean_ms"] = frames.Mean();
    state.counters["p99_ms"] = frames.Percentile(0.99);
    state.counters["us_per_enemy"] = live ? frames.Mean() * 1000.0 / live : 0;
  }
}
BENCHMARK(BM_MarchingEnemies)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Apply(Once);

void BM_FiftyLevels(benchmark::State& state) {
  constexpr int kLevels = 50;
  constexpr int kCapFrames = 60 * kFps;
  for (auto _ : state) {
    Level level(0);
    if (!level.loaded()) {
      state.SkipWithError("the level did not load");
      return;
    }
    std::vector<double> nodes, resident;
    FrameTimes frames;
    int timeouts = 0;
    for (int played = 0; played < kLevels; ++played) {
      WaveManager& waves = WaveManager::Instance();
      waves.useFakeAmountOfWaves = true;  // one wave: the level's boss
      waves.fakeAmountOfWaves = 1;
      const engine::Handle<engine::Node> scene(&waves.node());  // gone once the scene reloads
      const int before = level.results();
      level.TapOn("Fight Button");
      for (int f = 0; f < kCapFrames && level.results() == before; ++f) {
        level.Steer();
        frames.ms.push_back(level.Step());
      }
      level.LiftThumb();
      const bool won = level.wins > 0;
      timeouts += level.results() == before;
      // The end-of-level panel slides in; its button reloads the scene.
      for (int f = 0; f < kFps; ++f) frames.ms.push_back(level.Step());
      level.TapOn(won ? "Continue Button" : "Retry Button");
      level.wins = level.losses = 0;
      for (int f = 0; f < 2; ++f) frames.ms.push_back(level.Step());
      if (scene.Get()) {
        state.SkipWithError("the end-of-level panel's button did not reload the level");
        return;
      }
      nodes.push_back(static_cast<double>(level.Nodes()));
      resident.push_back(ResidentMegabytes());
    }
    state.SetIterationTime(frames.Total() / 1000.0);
    state.counters["nodes_first"] = nodes.front();
    state.counters["nodes_last"] = nodes.back();
    state.counters["nodes_max"] = *std::max_element(nodes.begin(), nodes.end());
    state.counters["rss_first_MB"] = resident.front();
    state.counters["rss_10th_MB"] = resident[9];
    state.counters["rss_last_MB"] = resident.back();
    state.counters["rss_max_MB"] = *std::max_element(resident.begin(), resident.end());
    state.counters["timeouts"] = timeouts;
    state.counters["mean_ms"] = frames.Mean();
  }
}
BENCHMARK(BM_FiftyLevels)->Apply(Once);

}  // namespace

BENCHMARK_MAIN();
