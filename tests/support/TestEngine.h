#pragma once
// A deterministic engine for tests: 60 frames per simulated second, seeded random, and a scene
// list the test fills. Step(dt) runs one frame of dt seconds.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace testing_support {

class TestEngine {
 public:
  explicit TestEngine(std::uint64_t seed = 7) : engine(MakeSettings(seed)) {}

  static engine::EngineSettings MakeSettings(std::uint64_t seed) {
    engine::EngineSettings s;
    s.deterministic = true;
    s.seed = seed;
    return s;
  }

  engine::World& world() { return engine.world(); }
  void Step(double seconds = 1.0 / 60.0) { engine.Step(seconds); }
  void Frames(int n, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.Step(seconds);
  }
  // Adds a scene built by builder and loads it now.
  int LoadScene(std::function<void(engine::World&)> builder, std::string name = "test") {
    int index = engine.scenes().AddScene(std::move(name), std::move(builder));
    engine.scenes().LoadSceneNow(index);
    return index;
  }

  engine::Engine engine;
};

}  // namespace testing_support
