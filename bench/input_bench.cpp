// Cost of one input frame: queueing and applying pointer events, idle frames, and a storm.
#include <benchmark/benchmark.h>

#include "engine/platform/Input.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::PointerKind;

InputEvent Touch(InputEvent::Type type, int source, float x, float y) {
  InputEvent e;
  e.type = type;
  e.kind = PointerKind::Touch;
  e.pointerId = source;
  e.position = {x, y};
  e.time = 1;
  return e;
}

void BM_IdleFrame(benchmark::State& state) {
  Input& input = Input::Instance();
  input.Reset();
  for (auto _ : state) {
    input.BeginFrame();
    benchmark::DoNotOptimize(input.primaryHeld());
  }
}
BENCHMARK(BM_IdleFrame);

// state.range(0) fingers held, each moving 4 times per frame (a 240 Hz panel at 60 frames/s).
void BM_FingersMoving(benchmark::State& state) {
  Input& input = Input::Instance();
  input.Reset();
  const int fingers = static_cast<int>(state.range(0));
  for (int f = 0; f < fingers; ++f) input.Inject(Touch(InputEvent::Type::PointerDown, f, 10.0f * f, 10));
  input.BeginFrame();
  float x = 0;
  for (auto _ : state) {
    for (int m = 0; m < 4; ++m) {
      x = x < 1000 ? x + 1 : 0;
      for (int f = 0; f < fingers; ++f) input.Inject(Touch(InputEvent::Type::PointerMove, f, x, 10.0f * f));
    }
    input.BeginFrame();
    benchmark::DoNotOptimize(input.pointers().data());
  }
  state.SetItemsProcessed(state.iterations() * fingers * 4);
}
BENCHMARK(BM_FingersMoving)->Arg(1)->Arg(10);

// The queue limit's worth of moves for one finger, then one frame.
void BM_MoveStorm(benchmark::State& state) {
  Input& input = Input::Instance();
  input.Reset();
  input.Inject(Touch(InputEvent::Type::PointerDown, 1, 0, 0));
  input.BeginFrame();
  for (auto _ : state) {
    for (std::size_t i = 0; i < engine::kMaxQueuedEvents; ++i)
      input.Inject(Touch(InputEvent::Type::PointerMove, 1, static_cast<float>(i), 0));
    input.BeginFrame();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(engine::kMaxQueuedEvents));
}
BENCHMARK(BM_MoveStorm);

// A storm of ups for fingers that are not down: each is refused and counted; the log limiter must
// keep this close to the cost of a good event.
void BM_BadUpStorm(benchmark::State& state) {
  Input& input = Input::Instance();
  input.Reset();
  for (auto _ : state) {
    for (std::size_t i = 0; i < engine::kMaxQueuedEvents; ++i)
      input.Inject(Touch(InputEvent::Type::PointerUp, static_cast<int>(i), 1, 1));
    input.BeginFrame();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(engine::kMaxQueuedEvents));
}
BENCHMARK(BM_BadUpStorm);

// 2,048 fingers tapping (down and up) within one frame: refused past the per-frame pointer limit.
void BM_TapStorm(benchmark::State& state) {
  Input& input = Input::Instance();
  input.Reset();
  for (auto _ : state) {
    for (int i = 0; i < 2048; ++i) {
      input.Inject(Touch(InputEvent::Type::PointerDown, i, 1, 1));
      input.Inject(Touch(InputEvent::Type::PointerUp, i, 1, 1));
    }
    input.BeginFrame();
  }
  state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_TapStorm);

}  // namespace

BENCHMARK_MAIN();
