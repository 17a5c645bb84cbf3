// Loading content: the level scene, and the largest file we have in shape — a crowd scene of 200
// instances of a 12-node character template — plus instantiating that template at run time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "TypeRegistration.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace {

namespace fs = std::filesystem;

// A character-sized template: a root with a skeleton of 11 bones, each bone with two components.
std::string TemplateText() {
  const char* bones[] = {"Hips", "Spine",    "Chest", "Head",  "ArmL", "ForearmL",
                         "ArmR", "ForearmR", "LegL",  "ShinL", "LegR"};
  std::string children;
  for (const char* bone : bones) {
    if (!children.empty()) children += ",";
    children += std::string(R"({ "name": ")") + bone + R"(", "position": [0, 1, 0], "components": [
        { "type": "RandomRotation", "fields": { "minRandomRotation": [0, 0, 0], "maxRandomRotation": [0, 360, 0] } },
        { "type": "TestButtonTrigger", "fields": { "allowInEditor": true } } ] })";
  }
  return R"({ "kind": "template", "root": { "name": "Enemy", "layer": 8, "children": [)" + children + "] } }";
}

std::string CrowdText(int count) {
  std::string nodes;
  for (int i = 0; i < count; ++i) {
    if (!nodes.empty()) nodes += ",";
    nodes += R"({ "template": "templates/Enemy.template.json", "name": "Enemy)" + std::to_string(i) +
             R"(", "position": [)" + std::to_string(i % 20) + ", 0, " + std::to_string(i / 20) + "] }";
  }
  return R"({ "kind": "scene", "name": "Crowd", "nodes": [)" + nodes + "] }";
}

struct Fixture {
  // One folder per process: two runs at once must not copy over each other's content.
  fs::path root = fs::temp_directory_path() / ("spinforge-content-bench-" + std::to_string(::getpid()));
  Fixture() {
    RegisterAllTypes();
    // The whole real content (the level refers to the HUD's sprites, the data assets, ...), with
    // the benchmark's own template and crowd scene beside it.
    fs::remove_all(root);
    fs::copy(SPINFORGE_CONTENT_DIR, root, fs::copy_options::recursive);
    fs::create_directories(root / "templates");
    std::ofstream(root / "templates" / "Enemy.template.json") << TemplateText();
    std::ofstream(root / "scenes" / "Crowd.scene.json") << CrowdText(200);
    engine::Resources::SetContentRoot(root);
    engine::content::ContentLoader::RegisterResourceLoader();
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void LoadAndUnload(benchmark::State& state, const char* path) {
  Shared();
  engine::EngineSettings settings;
  settings.deterministic = true;
  engine::Engine engine(settings);
  for (auto _ : state) {
    auto loaded = engine::content::ContentLoader::Shared().LoadScene(path, engine.world());
    if (!loaded.ok()) state.SkipWithError(loaded.errors.front().ToString().c_str());
    benchmark::DoNotOptimize(loaded.roots.data());
    engine.world().UnloadScene();
  }
}

void BM_LoadLevelScene(benchmark::State& state) {
  LoadAndUnload(state, "scenes/Level.scene.json");
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMicrosecond);

void BM_LoadCrowdScene200(benchmark::State& state) {
  LoadAndUnload(state, "scenes/Crowd.scene.json");
}
BENCHMARK(BM_LoadCrowdScene200)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplate(benchmark::State& state) {
  Shared();
  engine::EngineSettings settings;
  settings.deterministic = true;
  engine::Engine engine(settings);
  auto templ = engine::content::ContentLoader::Shared().LoadTemplate("templates/Enemy.template.json");
  if (!templ) {
    state.SkipWithError("template failed to load");
    return;
  }
  int made = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&engine.world().Instantiate(*templ));
    if (++made == 200) {
      state.PauseTiming();
      engine.world().UnloadScene();
      made = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
