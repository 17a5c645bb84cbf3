// Baking the level's navigation mesh (target: at most 50 ms, so a scene load stays short) and the
// queries enemies and agents make on it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"

namespace {

using engine::NavMeshSourceShape;
using engine::Vec3;

engine::NavMeshSource& AddSource(engine::World& world, engine::Node& parent, const char* name, Vec3 at,
                                 NavMeshSourceShape shape) {
  engine::Node& node = world.CreateNode(name, &parent);
  node.transform().SetLocalPosition(at);
  auto& source = node.AddComponent<engine::NavMeshSource>();
  source.shape = shape;
  return source;
}

// The level: 80 m × 80 m ground, the spawn ring 26..34 m from the centre (area 9, where groups
// land on the 30 m circle), the Forge as a 10 × 6 × 10 m obstacle in the middle. Default agent
// settings (radius 0.5 m, so 0.167 m voxels: a 480 × 480 grid).
struct Level {
  engine::Engine engine{[] {
    engine::EngineSettings s;
    s.deterministic = true;
    return s;
  }()};
  engine::NavMeshSurface* surface = nullptr;

  Level() {
    int index = engine.scenes().AddScene("level", [this](engine::World& world) {
      engine::Node& root = world.CreateNode("Level");
      surface = &root.AddComponent<engine::NavMeshSurface>();
      AddSource(world, root, "Ground", {}, NavMeshSourceShape::Quad).size = {80, 0, 80};
      auto& ring = AddSource(world, root, "SpawnRing", {}, NavMeshSourceShape::Disc);
      ring.radius = 34;
      ring.innerRadius = 26;
      ring.segments = 64;
      ring.area = 9;
      auto& forge = AddSource(world, root, "Forge", {0, 3, 0}, NavMeshSourceShape::Box);
      forge.size = {10, 6, 10};
      forge.walkable = false;
    });
    engine.scenes().LoadSceneNow(index);
  }
};

void BM_BakeLevel(benchmark::State& state) {
  Level level;
  for (auto _ : state) {
    bool baked = level.surface->Bake();
    benchmark::DoNotOptimize(baked);
  }
  state.counters["polygons"] = level.surface->polygonCount();
}
BENCHMARK(BM_BakeLevel)->Unit(benchmark::kMillisecond);

// One enemy spot snapped to the spawn area, as a group places its enemies.
void BM_NearestSpawnPoint(benchmark::State& state) {
  Level level;
  engine::NavMeshHit hit;
  float angle = 0;
  for (auto _ : state) {
    angle += 0.1f;
    Vec3 spot{31 * std::sin(angle), 0, 31 * std::cos(angle)};
    bool found = engine::NavMesh::FindNearestPoint(spot, 4, 1 << 9, hit);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_NearestSpawnPoint);

// From the spawn ring round the Forge to the far side: the longest path an agent plans here.
void BM_PathAcrossTheLevel(benchmark::State& state) {
  Level level;
  engine::NavMeshPath path;
  for (auto _ : state) {
    bool found = engine::NavMesh::CalculatePath({-30, 0, 1}, {30, 0, -1}, engine::NavMesh::kAllAreas, path);
    benchmark::DoNotOptimize(found);
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathAcrossTheLevel);

}  // namespace

BENCHMARK_MAIN();
