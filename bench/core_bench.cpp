// The cost of one engine frame for the scenes the world is built for: many components with no
// frame hooks beside a few that update, and a nested scene where only some components update.
// Also a callback list's invoke, which runs for every button press and data change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace {

// Has lifecycle hooks only, like a collider, a data listener or a widget's settings.
class Idle : public engine::Component {
  SPINFORGE_COMPONENT(Idle)
  int enabledCount = 0;
  void OnEnabled() override { ++enabledCount; }
};

// Some real work per frame: moves its node a little.
class Drifter : public engine::Component {
  SPINFORGE_COMPONENT(Drifter)
  void Update() override {
    engine::Vec3 p = transform().localPosition();
    p.y += 1e-6f;
    transform().SetLocalPosition(p);
  }
};

std::unique_ptr<engine::Engine> MakeEngine() {
  engine::EngineSettings settings;
  settings.deterministic = true;  // every frame lasts 1/60 s; physics steps at 0.02 s
  return std::make_unique<engine::Engine>(settings);
}

// 1,000 components without frame hooks (4 on each of 250 nodes) and 8 that update.
void BM_FrameIdleComponents(benchmark::State& state) {
  auto engine = MakeEngine();
  engine::World& world = engine->world();
  for (int n = 0; n < 250; ++n) {
    engine::Node& node = world.CreateNode("Idle" + std::to_string(n));
    for (int c = 0; c < 4; ++c) node.AddComponent<Idle>();
  }
  for (int n = 0; n < 8; ++n) world.CreateNode("Drifter" + std::to_string(n)).AddComponent<Drifter>();
  engine->Step();  // everything starts
  for (auto _ : state) engine->Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameIdleComponents)->Unit(benchmark::kMicrosecond);

// 200 nodes three levels deep (8 roots, 4 children each, 5 grandchildren each), each with two
// components without frame hooks, and a Drifter on every fourth node (50 in all).
void BM_FrameNestedScene200(benchmark::State& state) {
  auto engine = MakeEngine();
  engine::World& world = engine->world();
  int made = 0;
  auto populate = [&made](engine::Node& node) {
    node.AddComponent<Idle>();
    node.AddComponent<Idle>();
    if (made++ % 4 == 0) node.AddComponent<Drifter>();
  };
  for (int r = 0; r < 8; ++r) {
    engine::Node& root = world.CreateNode("Root" + std::to_string(r));
    populate(root);
    for (int c = 0; c < 4; ++c) {
      engine::Node& child = world.CreateNode("Child" + std::to_string(c), &root);
      populate(child);
      for (int g = 0; g < 5; ++g) populate(world.CreateNode("Leaf" + std::to_string(g), &child));
    }
  }
  if (made != 200) state.SkipWithError("the scene should have 200 nodes");
  engine->Step();
  for (auto _ : state) engine->Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameNestedScene200)->Unit(benchmark::kMicrosecond);

// A list of 8 callbacks on live targets, with labels as content wires them.
void BM_CallbackListInvoke8(benchmark::State& state) {
  auto engine = MakeEngine();
  engine::Node& target = engine->world().CreateNode("Receiver");
  engine::CallbackList<int> list;
  int sum = 0;
  for (int i = 0; i < 8; ++i)
    list.Add(
        target, [&sum](int v) { sum += v; }, "Receiver.OnSomethingHappened" + std::to_string(i));
  for (auto _ : state) {
    list.Invoke(1);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CallbackListInvoke8);

}  // namespace

BENCHMARK_MAIN();
