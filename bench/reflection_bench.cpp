// Reading and writing a float member through the reflection registry, beside direct access.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"

namespace {

// A component with a single float, so the direct and registry benchmarks touch the same member and
// their difference is the cost of the access path.
class Probe : public engine::Component {
  SPINFORGE_COMPONENT_FULL(Probe, "Bench.Probe")
  float speed = 1;
};

// Registration and lookup run once, on the first call, and the result stays in a static. Callers
// fetch it before their timed loop, so only Set and Get are measured.
const engine::reflection::Member& SpeedMember() {
  static const engine::reflection::Member member = [] {
    engine::reflection::RegisterEngineTypes();
    using namespace engine::reflection;
    ModuleScope module("Bench.Reflection");
    DeclareComponent<Probe, engine::Component>();
    rttr::registration::class_<Probe>("Bench.Probe")
        .property("speed", &Probe::speed)(FieldKind(), Authored());
    return *Registry::FindMember(Registry::FindType("Bench.Probe"), "speed");
  }();
  return member;
}

void BM_DirectFloatReadWrite(benchmark::State& state) {
  Probe probe;
  Probe* p = &probe;
  // Lets the pointer escape, so ClobberMemory in the loop must assume speed is observed and the
  // store cannot be dropped as dead.
  benchmark::DoNotOptimize(p);
  float v = 0;
  for (auto _ : state) {
    p->speed = v;
    v = p->speed + 1;
    benchmark::DoNotOptimize(v);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DirectFloatReadWrite);

void BM_RegistryFloatReadWrite(benchmark::State& state) {
  const auto& member = SpeedMember();
  Probe probe;
  float v = 0;
  for (auto _ : state) {
    member.Set(probe, v);
    // Each result feeds the next write: v goes 0, 1, 2 and so on, until float precision holds it
    // at 16777216.
    v = member.Get(probe).get_value<float>() + 1;
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_RegistryFloatReadWrite);

// The same through a prepared rttr::instance: what a console widget polling every frame pays.
void BM_RegistryFloatReadWritePreparedInstance(benchmark::State& state) {
  const auto& member = SpeedMember();
  Probe probe;
  // Built once outside the loop; it refers to probe, which must outlive it.
  rttr::instance instance(probe);
  float v = 0;
  for (auto _ : state) {
    member.Set(instance, v);
    v = member.Get(instance).get_value<float>() + 1;
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_RegistryFloatReadWritePreparedInstance);

}  // namespace

BENCHMARK_MAIN();
