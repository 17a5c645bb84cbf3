// Where each wait of a timed sequence resumes, and how sequences end.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace {

using engine::Sequence;

// Coroutines wait on engine events, and the tests check in which frame they resume and what ends
// them. The first half runs small sequences through a table of cases: each calls Mark after a
// wait, which stores the current frame number on the component that owns it. The second half uses
// a loop that counts its resumptions, so a count that stands still proves the sequence has ended.
// Sequences belong to the component that starts them, and stopping, deactivating, destroying or
// throwing each ends them.
class Runner : public engine::Component {
  SPINFORGE_COMPONENT(Runner)
  std::vector<std::uint64_t> resumedAt;  // frame numbers
  int steps = 0;

  Sequence Waits(std::function<Sequence(Runner&)> body) { return body(*this); }
  void Mark() { resumedAt.push_back(engine::Time::FrameCount()); }
};

// One row of the table: a sequence, the length and speed of the frames it runs in, and the frame
// numbers in which it should resume. Frames count from 1, and the sequence starts after frame 1.
struct WaitCase {
  const char* name;
  std::function<Sequence(Runner&)> body;
  double frameSeconds;
  float timeScale;
  std::vector<std::uint64_t> expectedFrames;
};

Sequence NextFrameTwice(Runner& r) {
  co_await engine::NextFrame{};
  r.Mark();
  co_await engine::NextFrame{};
  r.Mark();
}
// Runs at normal and at half speed: the wait follows scaled time, so the slower case takes more
// frames.
Sequence GameSeconds(Runner& r) {
  co_await engine::WaitSeconds{0.1f};
  r.Mark();
}
Sequence RealSeconds(Runner& r) {
  co_await engine::WaitRealSeconds{0.1f};
  r.Mark();
}
Sequence EndOfFrameTwice(Runner& r) {
  co_await engine::EndOfFrame{};
  r.Mark();
  co_await engine::EndOfFrame{};
  r.Mark();
}
Sequence FixedStep(Runner& r) {
  co_await engine::NextFixedStep{};
  r.Mark();
}
Sequence Until(Runner& r) {
  // The condition is tested again as frames pass and first holds in frame 4, so that is the frame
  // recorded.
  co_await engine::WaitUntil{[&r] { return engine::Time::FrameCount() >= 4; }};
  r.Mark();
}

class SequenceWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SequenceWaits, ResumeInTheDocumentedFrame) {
  const WaitCase& c = GetParam();
  testing_support::TestEngine t;
  Runner* runner = nullptr;
  t.LoadScene([&](engine::World& w) { runner = &w.CreateNode("r").AddComponent<Runner>(); });
  // Set before the first step, so frame 1 is scaled as well. At half speed with 0.03 s frames,
  // game time is 0.015 s when the wait begins, 0.105 s in frame 7 and 0.12 s in frame 8, the first
  // past the due 0.115 s.
  engine::Time::SetTimeScale(c.timeScale);
  t.Step(c.frameSeconds);  // frame 1: the sequence starts inside it
  runner->StartSequence(runner->Waits(c.body));
  // Runs up to frame 10, beyond the latest expected frame, 8, so an extra resumption would show up
  // too.
  for (int i = 0; i < 9; ++i) t.Step(c.frameSeconds);
  EXPECT_EQ(runner->resumedAt, c.expectedFrames);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Waits, SequenceWaits,
    ::testing::Values(
        // Started after frame 1: the next frame is 2, then 3.
        WaitCase{"NextFrame", NextFrameTwice, 0.05, 1, {2, 3}},
        // 0.1 s of game time at 0.04 s per frame, from 0.04: due at 0.14, reached in frame 4.
        WaitCase{"GameSeconds", GameSeconds, 0.04, 1, {4}},
        // Half speed, 0.015 s of game time per frame: due at 0.115, reached in frame 8.
        WaitCase{"GameSecondsSlowed", GameSeconds, 0.03, 0.5f, {8}},
        // Real time ignores the time scale: due at 0.13 s, reached in frame 5.
        WaitCase{"RealSecondsSlowed", RealSeconds, 0.03, 0.5f, {5}},
        // Started between frames, the first end of frame is frame 2's.
        WaitCase{"EndOfFrame", EndOfFrameTwice, 0.05, 1, {2, 3}},
        // 0.01 s frames: the first physics step comes in frame 2.
        WaitCase{"NextFixedStep", FixedStep, 0.01, 1, {2}}, WaitCase{"WaitUntil", Until, 0.05, 1, {4}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Counts one tick per frame for as long as its sequence lives; the loop has no end of its own.
class Looper : public engine::Component {
  SPINFORGE_COMPONENT(Looper)
  int ticks = 0;
  // Lets a test stop or query this one sequence apart from others on the component.
  engine::SequenceHandle handle;
  void Start() override { handle = StartSequence(Loop()); }
  Sequence Loop() {
    while (true) {
      co_await engine::NextFrame{};
      ++ticks;
    }
  }
};

// Starts each test with a loop that is known to be running, so a count that stays at 2 afterwards
// means the sequence was ended and not that it never ran.
class SequenceEnds : public ::testing::Test {
 protected:
  void SetUp() override {
    t.LoadScene([&](engine::World& w) { looper = &w.CreateNode("l").AddComponent<Looper>(); });
    t.Frames(3);  // started in frame 1, ticked in 2 and 3
    ASSERT_EQ(looper->ticks, 2);
  }
  testing_support::TestEngine t;
  Looper* looper = nullptr;
};

TEST_F(SequenceEnds, StopDuringAWaitEndsItForGood) {
  looper->handle.Stop();
  EXPECT_FALSE(looper->handle.running());
  t.Frames(3);
  EXPECT_EQ(looper->ticks, 2);
  // The stopped sequence must also leave the engine's waiting list, not merely be skipped when its
  // turn comes.
  EXPECT_EQ(t.engine.sequences().waitingCount(), 0u);
}

TEST_F(SequenceEnds, StopAllSequencesOfAComponent) {
  // A second loop adds to the same counter, so if only one of the two were stopped, the count
  // would still rise past 2.
  looper->StartSequence(looper->Loop());
  looper->StopAllSequences();
  t.Frames(3);
  EXPECT_EQ(looper->ticks, 2);
}

TEST_F(SequenceEnds, DeactivatingTheNodeEndsThemAndReactivatingDoesNotRevive) {
  looper->node().SetActive(false);
  t.Frames(2);
  // Start is not run again on reactivation: it would begin a new loop, and both the count and the
  // handle would show it.
  looper->node().SetActive(true);
  t.Frames(3);
  EXPECT_EQ(looper->ticks, 2);
  EXPECT_FALSE(looper->handle.running());
}

TEST_F(SequenceEnds, DestroyingTheComponentEndsThem) {
  // The component is gone once the frame ends, so the test must not read its counter and asks the
  // engine for the waiting count instead.
  t.world().Destroy(looper->node());
  t.Frames(3);
  EXPECT_EQ(t.engine.sequences().waitingCount(), 0u);
}

// The sequence stops itself in the middle of a step. Both counters reaching 1 shows that the step
// ran on to its wait, and that the loop did not come round again in the three frames after it.
TEST(SequenceSelfStop, ASequenceThatStopsItselfFinishesItsStepAndNeverResumes) {
  class SelfStopper : public engine::Component {
    SPINFORGE_COMPONENT(SelfStopper)
    int before = 0, after = 0;
    Sequence Run() {
      while (true) {
        ++before;
        StopAllSequences();
        ++after;  // the current step still completes
        co_await engine::NextFrame{};
      }
    }
  };
  testing_support::TestEngine t;
  SelfStopper* s = nullptr;
  t.LoadScene([&](engine::World& w) { s = &w.CreateNode("s").AddComponent<SelfStopper>(); });
  s->StartSequence(s->Run());
  t.Frames(3);
  EXPECT_EQ(s->before, 1);
  EXPECT_EQ(s->after, 1);
}

TEST(SequenceErrors, AThrowingSequenceIsEndedAndLogged) {
  class Thrower : public engine::Component {
    SPINFORGE_COMPONENT(Thrower)
    Sequence Run() {
      // Puts the throw into a later resumption by the engine, so it does not come out of the
      // StartSequence call.
      co_await engine::NextFrame{};
      throw std::runtime_error("bad wave data");
    }
  };
  testing_support::TestEngine t;
  Thrower* th = nullptr;
  t.LoadScene([&](engine::World& w) { th = &w.CreateNode("t").AddComponent<Thrower>(); });
  auto handle = th->StartSequence(th->Run());
  t.Frames(2);
  // The component itself is still alive; only its sequence has ended.
  EXPECT_FALSE(handle.running());
  EXPECT_NE(engine::Log::Captured().back().message.find("bad wave data"), std::string::npos);
}

}  // namespace
