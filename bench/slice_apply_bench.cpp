// Cutting characters on the main thread: what applying one finished cut costs (the copy, the split
// of bodies and joints, the new meshes and caps), and the longest frame when ten cuts are asked for
// in one frame and their work runs on the slicing workers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "artkit/ArtModel.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/slicing/SliceWorkers.h"
#include "engine/slicing/Sliceable.h"

namespace {

engine::EngineSettings Deterministic() {
  engine::EngineSettings s;
  s.deterministic = true;
  s.seed = 7;
  return s;
}

engine::Node& Humanoid(engine::World& world, engine::Vec3 at) {
  auto tree = std::make_unique<engine::Node>("Enemy");
  auto& art = tree->AddComponent<artkit::ArtModel>();
  art.model = "Humanoid";
  art.difficulty = 1;
  art.ragdoll = true;
  tree->AddComponent<engine::Sliceable>();
  engine::Node& n = world.Adopt(std::move(tree));
  n.transform().SetPosition(at);
  return n;
}

engine::Plane Waist(engine::Node& character) {
  return engine::Plane::FromNormalAndPoint(engine::Vec3::Up(),
                                           character.transform().position() + engine::Vec3{0, 1.05f, 0});
}

void DestroyAll(engine::World& world, std::vector<engine::Handle<engine::Node>>& nodes) {
  for (auto& h : nodes)
    if (engine::Node* n = h.Get()) world.DestroyImmediate(*n);
  nodes.clear();
}

// A frame of one standing character: the baseline for the next benchmark.
void BM_FrameWithOneCharacter(benchmark::State& state) {
  engine::Engine engine(Deterministic());
  engine::World& world = engine.world();
  Humanoid(world, {});
  engine.Step(1.0 / 60.0);
  for (auto _ : state) engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithOneCharacter)->Unit(benchmark::kMicrosecond);

// The frame that applies a finished cut of the Humanoid (its mesh work already done, here on the
// main thread): the same frame as above plus the apply.
void BM_FrameApplyingOneCut(benchmark::State& state) {
  engine::Engine engine(Deterministic());
  engine::World& world = engine.world();
  engine::SliceWorkers::Of(world).SetAsynchronous(false);
  std::vector<engine::Handle<engine::Node>> made;
  for (auto _ : state) {
    state.PauseTiming();
    DestroyAll(world, made);
    engine::Node& character = Humanoid(world, {});
    engine.Step(1.0 / 60.0);
    auto& slicer = *character.GetComponent<engine::Sliceable>();
    slicer.Slice(Waist(character), [&](const engine::SliceResult& r) { made.push_back(r.positive); });
    made.emplace_back(character);
    state.ResumeTiming();
    engine.Step(1.0 / 60.0);
  }
  DestroyAll(world, made);
}
BENCHMARK(BM_FrameApplyingOneCut)->Unit(benchmark::kMicrosecond);

// Ten characters cut in the same frame with the work on the workers: the frames from the request
// until every cut has landed, timed one by one. The longest frame is the figure: the main thread
// never waits for a worker, it only applies what has finished.
void BM_TenCutsInOneFrame(benchmark::State& state) {
  engine::Engine engine(Deterministic());
  engine::World& world = engine.world();
  engine::SliceWorkers::Of(world).SetAsynchronous(true);
  std::vector<engine::Handle<engine::Node>> made;
  double longest = 0, requestFrame = 0, requests = 0, frames = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    DestroyAll(world, made);
    std::vector<engine::Sliceable*> slicers;
    for (int i = 0; i < 10; ++i) {
      engine::Node& c = Humanoid(world, {static_cast<float>(i) * 2.0f - 9.0f, 0, 0});
      made.emplace_back(c);
      slicers.push_back(c.GetComponent<engine::Sliceable>());
    }
    engine.Step(1.0 / 60.0);
    state.ResumeTiming();
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    for (auto* s : slicers)
      s->Slice(Waist(s->node()), [&](const engine::SliceResult& r) { made.push_back(r.positive); });
    requests = std::max(requests, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    engine.Step(1.0 / 60.0);
    double first = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    requestFrame = std::max(requestFrame, first);
    longest = std::max(longest, first);
    int count = 1;
    auto busy = [&] {
      return std::any_of(slicers.begin(), slicers.end(), [](auto* s) { return s->sliceInProgress(); });
    };
    while (busy()) {
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // the rest of a real frame
      state.ResumeTiming();
      start = Clock::now();
      engine.Step(1.0 / 60.0);
      longest = std::max(longest, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      ++count;
    }
    frames += count;
    ++runs;
  }
  state.counters["longest_frame_us"] = longest;
  state.counters["request_frame_us"] = requestFrame;
  state.counters["ten_requests_us"] = requests;
  state.counters["frames_to_land"] = frames / std::max(1.0, runs);
  DestroyAll(world, made);
}
BENCHMARK(BM_TenCutsInOneFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
