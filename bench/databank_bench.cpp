// Costs of the data bank's per-frame paths, each beside a bare-container baseline doing the same
// work. See docs/PERFORMANCE.md for the targets and how to run this.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "databank/core/ResetDataBank.h"
#include "engine/core/Delegate.h"
#include "engine/core/Subscription.h"

namespace {

using ZelvoGames::Internal::DataBank::DataProvider;
using ZelvoGames::Internal::DataBank::EventProvider;
using ZelvoGames::Internal::DataBank::ResetDataBank;

// The game's value keys, so both maps hold a realistic number of entries.
const char* const kKeys[] = {"CurrentLevel", "CoinsAmount",  "CoinsInLevel", "DamageLevel",  "SizeLevel",
                             "SpeedLevel",   "Vibration",    "ForgeLife",    "WaveProgress", "JoystickValue",
                             "PlayerSpeed",  "WeaponDamage", "WeaponSize"};
const std::string kKey = "CoinsAmount";

struct Sink {
  int total = 0;
  void OnValue(const int& value) {
    total += value;
    benchmark::DoNotOptimize(total);
  }
  void OnEvent() {
    ++total;
    benchmark::DoNotOptimize(total);
  }
};

// --- Unchanged write: one lookup and one comparison ---------------------------------------------

void BM_SetValueUnchanged(benchmark::State& state) {
  ResetDataBank();
  for (const char* key : kKeys) DataProvider<int>::SetValue(key, 5);
  int value = 5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    DataProvider<int>::SetValue(kKey, value);
  }
}
BENCHMARK(BM_SetValueUnchanged);

void BM_Baseline_MapFindAndCompare(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (const char* key : kKeys) map.emplace(key, 5);
  int value = 5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    auto it = map.find(kKey);
    bool unchanged = it != map.end() && it->second == value;
    benchmark::DoNotOptimize(unchanged);
  }
}
BENCHMARK(BM_Baseline_MapFindAndCompare);

// --- Changed write: store and raise to N change handlers -----------------------------------------

void BM_SetValueChanged(benchmark::State& state) {
  ResetDataBank();
  for (const char* key : kKeys) DataProvider<int>::SetValue(key, 5);
  std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
  for (auto& sink : sinks) {
    DataProvider<int>::RegisterOnValueChange(kKey, engine::Delegate<const int&>::Bind<&Sink::OnValue>(&sink));
  }
  int value = 0;
  for (auto _ : state) {
    value ^= 1;  // every write changes the value
    DataProvider<int>::SetValue(kKey, value);
  }
  ResetDataBank();
}
BENCHMARK(BM_SetValueChanged)->Arg(1)->Arg(8);

// --- Raising an argument-less event to N handlers ------------------------------------------------

void BM_Invoke(benchmark::State& state) {
  ResetDataBank();
  std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
  for (auto& sink : sinks)
    EventProvider<>::RegisterEvent("OnEnemyKilled", engine::Delegate<>::Bind<&Sink::OnEvent>(&sink));
  for (const char* key : kKeys)
    EventProvider<>::RegisterEvent(key, engine::Delegate<>::Bind<&Sink::OnEvent>(&sinks[0]));
  const std::string name = "OnEnemyKilled";
  for (auto _ : state) EventProvider<>::Invoke(name);
  ResetDataBank();
}
BENCHMARK(BM_Invoke)->Arg(1)->Arg(8);

// The same raise to owned handlers (EventProvider::Listen), the form most engine code uses: each
// call goes through the slot's std::function.
void BM_InvokeOwned(benchmark::State& state) {
  ResetDataBank();
  std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
  std::vector<engine::Subscription> subscriptions;
  for (auto& sink : sinks)
    subscriptions.push_back(EventProvider<>::Listen("OnEnemyKilled", [&sink] { sink.OnEvent(); }));
  for (const char* key : kKeys)
    subscriptions.push_back(EventProvider<>::Listen(key, [&sink = sinks[0]] { sink.OnEvent(); }));
  const std::string name = "OnEnemyKilled";
  for (auto _ : state) EventProvider<>::Invoke(name);
  subscriptions.clear();
  ResetDataBank();
}
BENCHMARK(BM_InvokeOwned)->Arg(1)->Arg(8);

void BM_Baseline_VectorOfFunctions(benchmark::State& state) {
  std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
  std::vector<std::function<void()>> handlers;
  for (auto& sink : sinks) handlers.emplace_back([&sink] { sink.OnEvent(); });
  for (auto _ : state) {
    for (const auto& handler : handlers) handler();
  }
}
BENCHMARK(BM_Baseline_VectorOfFunctions)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
