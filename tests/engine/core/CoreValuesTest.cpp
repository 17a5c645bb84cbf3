// Time, random, transforms, scenes and the log: the engine values components read.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Assert.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace {

using engine::Quat;
using engine::Vec3;

// One engine goes through three situations in turn, and steps keeps counting across them, so the
// later expectations build on the first five steps.
TEST(Clock, ScaledAndUnscaledTimeAndPhysicsStepsFollowTheTimeScale) {
  testing_support::TestEngine t;
  int steps = 0;
  auto counter = t.engine.AddPhaseCallback(engine::FramePhase::PhysicsStep, [&] { ++steps; });
  t.LoadScene([](engine::World&) {});
  engine::Time::SetTimeScale(0.5f);
  // Ten frames of 0.02 s are 0.2 s of real time and, at half speed, 0.1 s of game time. That fills
  // five physics steps of 0.02 s.
  t.Frames(10, 0.02);
  EXPECT_NEAR(engine::Time::GameTime(), 0.1, 1e-6);
  EXPECT_NEAR(engine::Time::UnscaledTime(), 0.2, 1e-6);
  EXPECT_NEAR(engine::Time::RealtimeSinceStartup(), 0.2, 1e-6);
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.01f);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.02f);
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(engine::Time::FrameCount(), 10u);

  engine::Time::SetTimeScale(0);
  // With a zero step as well, a loop that paid off time one step at a time would never end. The
  // five frames have to return without running any physics.
  engine::Time::SetFixedDeltaTime(0);
  t.Frames(5, 0.02);
  EXPECT_EQ(steps, 5) << "a stopped clock runs no physics";
  EXPECT_NEAR(engine::Time::GameTime(), 0.1, 1e-6);

  // A long hitch is capped, so physics does not spiral.
  engine::Time::SetTimeScale(1);
  // The step was set to zero above and has to be restored before physics can run again.
  engine::Time::SetFixedDeltaTime(0.02f);
  t.Step(5.0);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 1.0f / 3.0f);
  // The 5 s frame counts as 1/3 s, and 1/3 / 0.02 is about 16.7, so 16 whole steps run on top of
  // the earlier 5.
  EXPECT_EQ(steps, 5 + 16);
}

TEST(Clock, ANaNTimeScaleOrStepIsACallersErrorAndChangesNothing) {
  testing_support::TestEngine t;
  engine::Time::SetTimeScale(0.5f);
  engine::Time::SetFixedDeltaTime(0.01f);
  std::vector<std::string> failures;
  // Collects the failures in a local vector. The previous handler is put back before the first
  // ASSERT, which could leave the test early and with it a handler that refers to a dead vector.
  auto previous =
      engine::SetAssertHandler([&](const engine::AssertFailure& f) { failures.push_back(f.message); });
  engine::Time::SetTimeScale(std::nanf(""));
  engine::Time::SetFixedDeltaTime(std::nanf(""));
  engine::SetAssertHandler(std::move(previous));
  // Fatal on a mismatch, because the next lines index both messages.
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("the scale is NaN; the scale stays 0.5"), std::string::npos) << failures[0];
  EXPECT_NE(failures[1].find("the step is NaN; the step stays 0.01 s"), std::string::npos) << failures[1];
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.01f) << "a NaN step used to become 0 and stop physics";
  // The clock still runs: 0.04 s at half speed fills two 0.01 s steps.
  int steps = 0;
  auto counter = t.engine.AddPhaseCallback(engine::FramePhase::PhysicsStep, [&] { ++steps; });
  t.Step(0.04);
  EXPECT_EQ(steps, 2);
}

TEST(SharedRandom, RangesAndSeededRepeatability) {
  engine::Random::InitState(42);
  // Collects each value drawn. With 2000 draws from three values, a missing one means the range is
  // wrong rather than that luck was bad.
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = engine::Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6) << "the upper bound of an int range is excluded";
    seen.insert(v);
    float f = engine::Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    // The float range may return its upper bound, unlike the int range above.
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
  // An empty range gives back its bound, for ints as well as floats.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  EXPECT_EQ(engine::Random::Range(2.5f, 2.5f), 2.5f);

  engine::Random::InitState(9);
  std::vector<std::uint32_t> a, b;
  for (int i = 0; i < 8; ++i) a.push_back(engine::Random::NextUInt());
  // Seeding again with 9 restarts the sequence, so b must repeat the eight values of a.
  engine::Random::InitState(9);
  for (int i = 0; i < 8; ++i) b.push_back(engine::Random::NextUInt());
  EXPECT_EQ(a, b);
}

TEST(Transforms, WorldAndLocalValuesThroughAParentChain) {
  testing_support::TestEngine t;
  t.LoadScene([](engine::World&) {});
  engine::Node& parent = t.world().CreateNode("parent");
  engine::Node& child = t.world().CreateNode("child", &parent);
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 0, 1});
  // Forward (+Z) turned 90 degrees about Y is +X; scaled by 2.
  EXPECT_TRUE(engine::NearlyEqual(child.transform().position(), {12, 0, 0}));
  EXPECT_TRUE(engine::NearlyEqual(child.transform().lossyScale(), {2, 2, 2}));
  EXPECT_TRUE(engine::NearlyEqual(parent.transform().forward(), {1, 0, 0}));

  // The reverse direction, from world to local: the offset from the parent is (0, 4, 0), the turn
  // about Y leaves it as it is, and dividing by the scale of 2 gives (0, 2, 0).
  child.transform().SetPosition({10, 4, 0});
  EXPECT_TRUE(engine::NearlyEqual(child.transform().localPosition(), {0, 2, 0}));

  child.SetParent(nullptr);  // keeps its world pose
  EXPECT_TRUE(engine::NearlyEqual(child.transform().position(), {10, 4, 0}));
  // The scale came from the parent until now. With no parent left, the child's own local scale has
  // to take over the 2.
  EXPECT_TRUE(engine::NearlyEqual(child.transform().lossyScale(), {2, 2, 2}));
  EXPECT_EQ(t.world().roots().size(), 2u);
}

TEST(Transforms, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{350, 45, 5}, Vec3{30, 300, 200}}) {
    Vec3 back = Quat::Euler(e).EulerAngles();
    // Compares the rotations and not the angles, since different Euler triples can describe the
    // same rotation: 350 degrees about an axis is also -10.
    EXPECT_LT(engine::Angle(Quat::Euler(back), Quat::Euler(e)), 0.01f)
        << e.ToString() << " -> " << back.ToString();
  }
  // For a plain turn about Y the angles themselves must come back, within 1e-3.
  EXPECT_TRUE(engine::NearlyEqual(Quat::Euler({0, 45, 0}).EulerAngles(), {0, 45, 0}, 1e-3f));
  EXPECT_TRUE(engine::NearlyEqual(Quat::LookRotation({0, 0, -1}) * Vec3::Forward(), {0, 0, -1}));
}

// The scene's node is checked through a handle to the old one and a lookup by name, which together
// tell a rebuilt "ground" from one that merely survived.
TEST(Scenes, SingleModeLoadTakesEffectNextFrameAndKeepsPersistentNodes) {
  testing_support::TestEngine t;
  int builds = 0;
  std::vector<int> loaded;
  // Hears of the load done by Start as well as the later one, both with index 0, hence the
  // expected {0, 0}.
  auto listener = t.engine.scenes().OnSceneLoaded([&](int index) { loaded.push_back(index); });
  int level = t.engine.scenes().AddScene("level", [&](engine::World& w) {
    ++builds;
    w.CreateNode("ground");
  });
  ASSERT_TRUE(t.engine.Start(level));
  engine::Node& console = t.world().CreateNode("console");
  console.KeepAcrossSceneLoads();
  // A handle reads as null once its node is destroyed, so it can still be asked after the load,
  // when a plain pointer would dangle.
  engine::Handle<engine::Node> ground = t.world().FindNode("ground");
  t.engine.scenes().LoadScene(level);
  EXPECT_TRUE(ground.Get()) << "the load waits for the next frame";
  t.Step();
  EXPECT_FALSE(ground.Get());
  // This is the node made by the second build; the handle above has just shown that the first is
  // gone.
  EXPECT_NE(t.world().FindNode("ground"), nullptr);
  EXPECT_NE(t.world().FindNode("console"), nullptr);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(loaded, (std::vector<int>{0, 0}));

  t.engine.scenes().LoadScene(7);  // logged and ignored
  t.Step();
  EXPECT_EQ(builds, 2);
}

TEST(Scenes, StartupHooksRunOnceAfterTheFirstLoad) {
  static int hookRuns = 0;
  static bool sawScene = false;
  hookRuns = 0;
  // Registered on the class and before this test's engine exists. The lambda captures nothing and
  // writes to statics, which stay valid however long the hook is kept.
  engine::SceneManager::AddStartupHook([](engine::Engine& e) {
    ++hookRuns;
    sawScene = e.world().FindNode("ground") != nullptr;
  });
  testing_support::TestEngine t;
  t.LoadScene([](engine::World& w) { w.CreateNode("ground"); });
  // Loads the same scene a second time. The frames that follow let the load take effect, and
  // hookRuns must still be 1.
  t.engine.scenes().LoadScene(0);
  t.Frames(2);
  EXPECT_EQ(hookRuns, 1);
  EXPECT_TRUE(sawScene);
}

TEST(Callbacks, RunInWiringOrderAndSkipDestroyedTargets) {
  testing_support::TestEngine t;
  t.LoadScene([](engine::World&) {});
  engine::Node& a = t.world().CreateNode("a");
  engine::Node& b = t.world().CreateNode("b");
  std::vector<std::string> calls;
  engine::CallbackList<int> list;
  list.Add(a, [&](int v) { calls.push_back("a" + std::to_string(v)); });
  // Wired without a target, so destroying a node doesn't silence it. Its place between a and b
  // shows that targeted and free callbacks share one order.
  list.Add([&](int v) { calls.push_back("free" + std::to_string(v)); });
  list.Add(b, [&](int v) { calls.push_back("b" + std::to_string(v)); });
  list.Invoke(1);
  t.world().Destroy(a);
  // Gives the requested destruction a frame to take effect before the list is invoked again.
  t.Step();
  list.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "free1", "b1", "free2", "b2"}));
}

TEST(LogCapture, KeepsRecentLinesWithLevelsForTheLogWindow) {
  // The captured lines are shared by the whole process, so those left by earlier tests are dropped
  // first.
  engine::Log::ClearCaptured();
  std::vector<std::string> sunk;
  auto sink = engine::Log::AddSink([&](const engine::LogEntry& e) { sunk.push_back(e.message); });
  engine::Log::Warning("first");
  engine::Log::Debug("below the minimum level");
  // From here on the sink hears nothing while capturing goes on, so "second" appears in the
  // captured lines but not in sunk.
  sink.Reset();
  engine::Log::Error("second");
  auto lines = engine::Log::Captured();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(lines[1].message, "second");
  EXPECT_EQ(sunk, (std::vector<std::string>{"first"}));
}

}  // namespace

namespace {
TEST(Subscriptions, ReleasingOneAfterItsEngineIsGoneIsHarmless) {
  // Declared outside the block so that both outlive the engine they were registered with.
  engine::Subscription phase, loaded;
  {
    testing_support::TestEngine t;
    phase = t.engine.AddPhaseCallback(engine::FramePhase::Draw, [] {});
    loaded = t.engine.scenes().OnSceneLoaded([](int) {});
  }
  phase.Reset();  // would touch the destroyed engine without the liveness check
  loaded.Reset();
  SUCCEED();
}
}  // namespace

namespace {
class Counter : public engine::Component {
  SPINFORGE_COMPONENT(Counter)
  int hits = 0;
};
class Relay : public engine::Component {
  SPINFORGE_COMPONENT(Relay)
  engine::CallbackList<> onFire;
  // Passes the remap on to the list. Without it the copy's entries would go on calling the
  // template's components.
  void RemapReferences(const engine::ObjectRemap& remap) override { onFire.RemapReferences(remap); }
};

TEST(Callbacks, ACopysTargetedCallbacksCallTheCopyNotTheTemplate) {
  testing_support::TestEngine t;
  t.LoadScene([](engine::World&) {});
  engine::Node& original = t.world().CreateNode("Trap");
  Counter& counter = original.AddComponent<Counter>();
  Relay& relay = original.AddComponent<Relay>();
  // Counts on the target it is handed. Had it captured counter instead, the copy's invoke would
  // raise the template's count. The cast holds for the copy too, whose remapped target is again a
  // Counter.
  relay.onFire.AddTargeted(counter, [](engine::Object& target) { ++static_cast<Counter&>(target).hits; });

  engine::Node& copy = t.world().Instantiate(original);
  copy.GetComponent<Relay>()->onFire.Invoke();
  EXPECT_EQ(copy.GetComponent<Counter>()->hits, 1);
  EXPECT_EQ(counter.hits, 0);
}
}  // namespace
