// The art kit at run time: what placing a character costs (a wave drops groups of 8 and more at
// once), what a copy of a built enemy costs, and a frame of 50 animated enemies.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "artkit/ArtModel.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace {

engine::EngineSettings Deterministic() {
  engine::EngineSettings s;
  s.deterministic = true;
  s.seed = 7;
  return s;
}

std::unique_ptr<engine::Node> Model(const char* name, bool ragdoll) {
  auto tree = std::make_unique<engine::Node>(name);
  auto& art = tree->AddComponent<artkit::ArtModel>();
  art.model = name;
  art.difficulty = 1;
  art.ragdoll = ragdoll;
  return tree;
}

// A fresh ArtModel building its skeleton, renderers and animator (shared meshes already made).
void BM_BuildCharacter(benchmark::State& state) {
  engine::Engine engine(Deterministic());
  const bool ragdoll = state.range(0) != 0;
  engine::World& world = engine.world();
  world.DestroyImmediate(world.Adopt(Model("Brute", ragdoll)));  // warm the caches
  for (auto _ : state) {
    engine::Node& n = world.Adopt(Model("Brute", ragdoll));
    benchmark::DoNotOptimize(&n);
    state.PauseTiming();
    world.DestroyImmediate(n);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Instantiate of a built enemy, the way pools and groups copy a template.
void BM_InstantiateBuiltEnemy(benchmark::State& state) {
  engine::Engine engine(Deterministic());
  engine::World& world = engine.world();
  engine::Node& original = world.Adopt(Model("Runner", true));
  for (auto _ : state) {
    engine::Node& copy = world.Instantiate(original);
    benchmark::DoNotOptimize(&copy);
    state.PauseTiming();
    world.DestroyImmediate(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateBuiltEnemy)->Unit(benchmark::kMicrosecond);

// One frame with N walking enemies (animators sampling the Run clip onto 16 bones each).
void BM_FrameOfAnimatedEnemies(benchmark::State& state) {
  engine::Engine engine(Deterministic());
  engine::World& world = engine.world();
  for (int i = 0; i < state.range(0); ++i) {
    engine::Node& n = world.Adopt(Model(i % 2 ? "Brute" : "Humanoid", true));
    n.transform().SetPosition({static_cast<float>(i % 10) * 2.0f, 0, static_cast<float>(i / 10) * 2.0f});
    n.GetComponent<engine::Animator>()->SetFloat("Velocity", 3.0f);
  }
  engine.Step(1.0 / 60.0);
  for (auto _ : state) engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_FrameOfAnimatedEnemies)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
