// The idle phase of the real level: one frame of everything that runs while the player walks about
// near the Forge (player, camera rig, HUD, shop, particles, physics, animation), without drawing,
// and the same frame with the HUD's draw list built, counting heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TypeRegistration.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneList.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/DesktopJoystick.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/rendering/Screen.h"
#include "engine/rendering/UiDrawList.h"
#include "engine/ui/draw/UiRenderer.h"
#include "engine/ui/graphics/Sprite.h"
#include "game/player/PlayerController.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Every allocation of the process is counted, so a frame's count is read as a difference.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

struct Level {
  std::unique_ptr<engine::PreferenceStore> prefs = engine::PreferenceStore::InMemory();
  engine::Engine engine{[] {
    engine::EngineSettings s;
    s.deterministic = true;
    return s;
  }()};
  engine::Subscription input;
  engine::DesktopJoystick joystick;

  Level() {
    engine::PreferenceStore::SetCurrent(prefs.get());
    engine::Resources::SetContentRoot(SPINFORGE_CONTENT_DIR);
    engine::content::ContentLoader::RegisterResourceLoader();
    engine::Sprite::RegisterSpriteLoader();
    engine::Screen::SetSize(1280, 720);
    engine::content::SceneList::Register(engine.scenes());
    input = engine::InstallInput(engine);
    joystick.SetArea({0, 0}, {512, 396});
    engine.Start(0);
  }
  ~Level() { engine::PreferenceStore::SetCurrent(nullptr); }

  void Key(engine::Key key, bool down) {
    engine::InputEvent e;
    e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
    e.key = key;
    engine::Input::Instance().Inject(e);
  }
};

Level& Shared() {
  static bool registered = (RegisterAllTypes(), true);
  (void)registered;
  static Level level;
  return level;
}

// Walks in a circle: the keys turn every second, so the player runs, turns and passes the Forge.
void Walk(Level& level, long long frame) {
  static const engine::Key keys[] = {engine::Key::W, engine::Key::D, engine::Key::S, engine::Key::A};
  if (frame % 60 != 0) return;
  const long long step = frame / 60;
  level.Key(keys[(step + 3) % 4], false);
  level.Key(keys[step % 4], true);
}

// Runs frame once per iteration and reports the heap allocations per iteration.
template <class F>
void Measure(benchmark::State& state, F frame) {
  const long long before = g_allocations.load();
  for (auto _ : state) frame();
  state.counters["allocs/frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

// The level with every key let go and a second of frames (and draw lists) to come to rest.
Level& StandingStill() {
  Level& level = Shared();
  for (engine::Key key : {engine::Key::W, engine::Key::A, engine::Key::S, engine::Key::D})
    level.Key(key, false);
  engine::UiDrawList ui;
  for (int i = 0; i < 60; ++i) level.engine.Step(), engine::BuildUiDrawList(ui);
  return level;
}

void BM_IdlePhaseFrame(benchmark::State& state) {
  Level& level = Shared();
  long long frame = 0;
  for (int i = 0; i < 120; ++i) Walk(level, frame++), level.engine.Step();
  const PlayerController* player = PlayerController::Instance();
  if (!player || (player->node().transform().position() - engine::Vec3{0, 0, -10}).Length() < 1) {
    state.SkipWithError("the level did not load, or its player does not walk on the keys");
    return;
  }
  Measure(state, [&] {
    Walk(level, frame++);
    level.engine.Step();
  });
}
BENCHMARK(BM_IdlePhaseFrame)->Unit(benchmark::kMicrosecond);

// Standing still: nothing the HUD shows changes, so building its draw list lays out no text.
void BM_IdleFrameWithHudDrawList(benchmark::State& state) {
  Level& level = StandingStill();
  engine::UiDrawList ui;
  Measure(state, [&] {
    level.engine.Step();
    engine::BuildUiDrawList(ui);
    benchmark::DoNotOptimize(ui);
  });
}
BENCHMARK(BM_IdleFrameWithHudDrawList)->Unit(benchmark::kMicrosecond);

// The HUD's draw list alone, between frames where nothing it shows changes: no text is laid out
// again and nothing is allocated (allocs/frame 0).
void BM_HudDrawListWhenNothingChanges(benchmark::State& state) {
  StandingStill();
  engine::UiDrawList ui;
  engine::BuildUiDrawList(ui);
  Measure(state, [&] {
    engine::BuildUiDrawList(ui);
    benchmark::DoNotOptimize(ui);
  });
}
BENCHMARK(BM_HudDrawListWhenNothingChanges)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
