// The frame's order of hooks and sequence resumptions, as Engine.h writes it down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "support/TestEngine.h"

namespace {

using engine::Sequence;
std::vector<std::string>* g_trace = nullptr;

void Trace(std::string s) {
  g_trace->push_back(std::move(s));
}

class Recorder : public engine::Component {
  SPINFORGE_COMPONENT(Recorder)
  void OnCreate() override { Trace("create"); }
  void OnEnabled() override { Trace("enabled"); }
  void Start() override {
    Trace("start");
    StartSequence(Frames());
    StartSequence(Fixed());
    StartSequence(End());
  }
  void FixedUpdate() override { Trace("fixed"); }
  void Update() override { Trace("update"); }
  void PostUpdate() override { Trace("post"); }

  Sequence Frames() {
    while (true) {
      co_await engine::NextFrame{};
      Trace("seq:frame");
    }
  }
  Sequence Fixed() {
    while (true) {
      co_await engine::NextFixedStep{};
      Trace("seq:fixed");
    }
  }
  Sequence End() {
    while (true) {
      co_await engine::EndOfFrame{};
      Trace("seq:end");
    }
  }
};

TEST(FrameOrder, HooksAndSequencesRunInTheDocumentedOrderWithZeroOneAndTwoPhysicsSteps) {
  std::vector<std::string> trace;
  g_trace = &trace;
  testing_support::TestEngine t;
  auto draw = t.engine.AddPhaseCallback(engine::FramePhase::Draw, [] { Trace("draw"); });
  auto physics = t.engine.AddPhaseCallback(engine::FramePhase::PhysicsStep, [] { Trace("physics"); });
  auto flush = t.engine.AddPhaseCallback(engine::FramePhase::Flush, [] { Trace("flush"); });
  auto input = t.engine.AddPhaseCallback(engine::FramePhase::Input, [] { Trace("input"); });
  t.LoadScene([](engine::World& w) { w.CreateNode("r").AddComponent<Recorder>(); });
  EXPECT_EQ(trace, (std::vector<std::string>{"create", "enabled"}));

  // Frame 1: 0.01 s fills no 0.02 s step. Start runs before the (absent) steps; the sequences
  // started in Start wait for later frames, except the end-of-frame one, which resumes this frame.
  trace.clear();
  t.Step(0.01);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"input", "start", "update", "post", "draw", "seq:end", "flush"}));

  // Frame 2: 0.01 + 0.01 fills exactly one step.
  trace.clear();
  t.Step(0.01);
  EXPECT_EQ(trace, (std::vector<std::string>{"input", "fixed", "physics", "seq:fixed", "update", "seq:frame",
                                             "post", "draw", "seq:end", "flush"}));

  // Frame 3: 0.04 s fills two steps.
  trace.clear();
  t.Step(0.04);
  EXPECT_EQ(trace, (std::vector<std::string>{"input", "fixed", "physics", "seq:fixed", "fixed", "physics",
                                             "seq:fixed", "update", "seq:frame", "post", "draw", "seq:end",
                                             "flush"}));
  g_trace = nullptr;
}

}  // namespace
