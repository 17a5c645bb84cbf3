// The skinned renderers' bone palettes, as the frame builder asks for them once per drawn renderer
// each frame: every renderer of the art kit's Humanoid ragdoll (its body and its clothing, all on
// the same skeleton), standing in a pool under a few levels of scene nodes as the level places it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "artkit/ArtModel.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Mat4.h"
#include "engine/core/World.h"

namespace {

engine::EngineSettings Deterministic() {
  engine::EngineSettings s;
  s.deterministic = true;
  s.seed = 7;
  return s;
}

void BM_HumanoidRagdollPalette(benchmark::State& state) {
  engine::Engine engine(Deterministic());
  engine::World& world = engine.world();
  engine::Node& level = world.CreateNode("Level");
  engine::Node& pool = world.CreateNode("Enemies", &world.CreateNode("Pools", &level));
  auto tree = std::make_unique<engine::Node>("Enemy");
  auto& art = tree->AddComponent<artkit::ArtModel>();
  art.model = "Humanoid";
  art.difficulty = 1;
  art.ragdoll = true;
  engine::Node& enemy = world.Adopt(std::move(tree));
  enemy.SetParent(&pool);
  engine.Step(1.0 / 60.0);
  const std::vector<engine::SkinnedMeshRenderer*> renderers =
      enemy.GetComponent<artkit::ArtModel>()->Renderers();
  std::vector<engine::Mat4> palette;
  for (auto _ : state) {
    palette.clear();
    for (const engine::SkinnedMeshRenderer* r : renderers) r->AppendBoneMatrices(palette);
    benchmark::DoNotOptimize(palette.data());
  }
  state.counters["renderers"] = static_cast<double>(renderers.size());
  state.counters["matrices"] = static_cast<double>(palette.size());
}
BENCHMARK(BM_HumanoidRagdollPalette)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
