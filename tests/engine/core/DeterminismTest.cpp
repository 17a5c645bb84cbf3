// Deterministic mode: the same seed and input give the same run, frame for frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace {

class Wanderer : public engine::Component {
  SPINFORGE_COMPONENT(Wanderer)
  std::vector<float>* trace = nullptr;
  void Update() override {
    engine::Vec3 p = transform().position();
    p.x += engine::Random::Range(-1.0f, 1.0f) * engine::Time::DeltaTime();
    transform().SetPosition(p);
    trace->push_back(p.x);
    trace->push_back(static_cast<float>(engine::Time::RealtimeSinceStartup()));
  }
};

std::vector<float> RunWith(std::uint64_t seed) {
  std::vector<float> trace;
  testing_support::TestEngine t(seed);
  t.LoadScene([&](engine::World& w) { w.CreateNode("w").AddComponent<Wanderer>().trace = &trace; });
  for (int i = 0; i < 120; ++i) t.engine.Step();
  return trace;
}

TEST(Deterministic, SameSeedSameRunDifferentSeedDifferentRun) {
  std::vector<float> a = RunWith(11), b = RunWith(11), c = RunWith(12);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Simulated real time advances by exactly the frame time.
  EXPECT_FLOAT_EQ(a.back(), 2.0f);
}

}  // namespace
