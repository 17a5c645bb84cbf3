// Tweening: the ease shapes, and a panel's slide as the game drives it (restart from the start,
// backwards from where it is, pause), the callbacks once per finished play, destruction during a
// play, time scale, and bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflection.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace tween_test {
namespace {

using engine::Ease;
using engine::Easing;
using engine::TweenAnimation;
using engine::Vec2;

// Checks the easing curves as plain functions, then a TweenAnimation on a real node that is
// advanced frame by frame. The easing tests loop over this list, so an ease left out of it escapes
// the endpoint and overshoot checks. The component tests share a fixture that builds a panel with
// a linear one-second tween and records callbacks in `events` as they arrive. They start or steer
// a play, move time on with Frames, then read the position or the recorded events, so frame counts
// and expected positions must change together. The last two tests go through the reflection
// registry after calling RegisterTweenTypes.
constexpr Ease kAllEases[] = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce};

TEST(Easing, EveryEaseRunsFromZeroToOneAndClampsItsInput) {
  for (Ease e : kAllEases) {
    SCOPED_TRACE(std::string(Easing::Name(e)));
    // The ends are compared exactly, not nearly: a curve built on powers or sines must still give
    // precisely 0 and 1, or a finished slide would stop slightly off its target.
    EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 7.0f), 1.0f);
    // NaN needs its own case because comparisons with it are false, so a plain clamp to 0..1 can
    // let it through into a position.
    EXPECT_EQ(Easing::Evaluate(e, std::nanf("")), 0.0f);
    // Continuous at the ends: no jump right next to them (the circular eases are steepest there).
    EXPECT_NEAR(Easing::Evaluate(e, 1e-5f), 0.0f, 0.01f);
    // InCirc at 1 - 1e-5 is about 1 - sqrt(2e-5) = 0.9955, so a tolerance below 0.0045 would
    // reject a correct curve.
    EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-5f), 1.0f, 0.01f);
  }
}

struct EasePoint {
  Ease ease;
  float t;
  float value;
};

TEST(Easing, KnownValues) {
  // The values follow from the usual formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and at
  // 0.75 it is 1 - 2 * 0.25^2 = 0.875. OutBounce first touches 1 at t = 1 / 2.75, where 7.5625 *
  // t^2 = 1. The Back rows lie outside 0..1 on purpose.
  const EasePoint table[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InSine, 0.5f, 0.29289f},     {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutCirc, 0.5f, 0.86603f},
      {Ease::OutBounce, 1 / 2.75f, 1.0f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InBack, 0.5f, -0.0876975f},
  };
  // The tolerance allows for table entries rounded to five decimals, such as 0.29289 for InSine.
  for (const EasePoint& p : table)
    EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.value, 1e-4f) << Easing::Name(p.ease) << " at " << p.t;
  // Every in-out ease is half-way at half time.
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                 Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce})
    EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5f, 1e-4f) << Easing::Name(e);
}

TEST(Easing, OutIsInMirroredAndOnlyBackAndElasticOvershoot) {
  const std::pair<Ease, Ease> pairs[] = {
      {Ease::InSine, Ease::OutSine},    {Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
      {Ease::InQuart, Ease::OutQuart},  {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
      {Ease::InCirc, Ease::OutCirc},    {Ease::InBack, Ease::OutBack},   {Ease::InElastic, Ease::OutElastic},
      {Ease::InBounce, Ease::OutBounce}};
  // Samples 0.05, 0.15 and so on up to 0.95. For example, OutQuad(0.25) must equal 1 -
  // InQuad(0.75) = 1 - 0.5625 = 0.4375.
  for (auto [in, out] : pairs)
    for (float t = 0.05f; t < 1.0f; t += 0.1f)
      EXPECT_NEAR(Easing::Evaluate(out, t), 1.0f - Easing::Evaluate(in, 1.0f - t), 1e-4f)
          << Easing::Name(out) << " at " << t;

  for (Ease e : kAllEases) {
    const std::string name(Easing::Name(e));
    // The family is recognised by its printed name, so another overshooting family has to be added
    // here or the strict 0..1 check below will fail for it.
    const bool overshoots =
        name.find("Back") != std::string::npos || name.find("Elastic") != std::string::npos;
    // Starting at 0 and 1 means the range can only widen; an ease that stays inside leaves both
    // untouched, which is why the check below needs no tolerance.
    float low = 0, high = 1;
    // An integer counter reaches both 0 and 1 exactly, without the drift of adding a float step
    // 200 times.
    for (int i = 0; i <= 200; ++i) {
      const float v = Easing::Evaluate(e, static_cast<float>(i) / 200.0f);
      low = std::min(low, v);
      high = std::max(high, v);
    }
    // Either side is enough: InBack dips below 0 without passing 1, and OutBack does the reverse.
    if (overshoots)
      EXPECT_TRUE(low < -0.01f || high > 1.01f) << name;
    else
      EXPECT_TRUE(low >= 0.0f && high <= 1.0f) << name;
  }
}

// A panel at the middle of the screen sliding between y = -300 (hidden) and y = 0, over 1 s.
class TweenTest : public ::testing::Test {
 public:
  // Builds the panel in an empty scene, parks it at the hidden position and runs one frame before
  // the test body starts. The pointers kept here do not own anything, so they must not be used
  // once a test has destroyed the panel.
  void SetUp() override {
    t.LoadScene([](engine::World&) {});
    panel = &world().CreateNode("Panel");
    rect = &panel->AddComponent<engine::RectTransform>();
    tween = &panel->AddComponent<TweenAnimation>();
    tween->from = {0, -300};
    tween->to = {0, 0};
    tween->SetDuration(1.0f);
    tween->ease = Ease::Linear;
    // Both callbacks name the panel as their target, which ties them to its lifetime: a callback
    // whose target is destroyed is skipped.
    tween->onComplete.Add(*panel, [this] { events.push_back("complete"); });
    tween->onRewind.Add(*panel, [this] { events.push_back("rewind"); });
    rect->SetAnchoredPosition({0, -300});
    Frames(1);
  }

  engine::World& world() { return t.world(); }
  // Ten frames make one full play of the 1 s tween, and with the linear ease each frame moves the
  // panel 30 units.
  void Frames(int n) { t.Frames(n, 0.1); }  // tenths of a second
  float Y() const { return rect->anchoredPosition().y; }

  testing_support::TestEngine t;
  engine::Node* panel = nullptr;
  engine::RectTransform* rect = nullptr;
  TweenAnimation* tween = nullptr;
  // Comparing the whole vector checks order and count, and also that the other callback stayed
  // silent.
  std::vector<std::string> events;
};

TEST_F(TweenTest, RestartSlidesInFromTheStartAndCompletesOnce) {
  // A position outside the slide's range makes the immediate jump to `from` visible before any
  // frame has run.
  rect->SetAnchoredPosition({0, 50});
  tween->Restart();
  EXPECT_FLOAT_EQ(Y(), -300) << "back to the start at once";
  Frames(4);
  // 40% of the time gives -300 + 0.4 * 300 = -180.
  EXPECT_NEAR(Y(), -180, 0.01f);
  EXPECT_TRUE(tween->isPlaying());
  Frames(6);
  EXPECT_FLOAT_EQ(Y(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
  EXPECT_FALSE(tween->isPlaying());
  Frames(10);
  EXPECT_EQ(events, (std::vector<std::string>{"complete"})) << "once per finished play";
  rect->SetAnchoredPosition({0, 20});
  Frames(1);
  EXPECT_FLOAT_EQ(Y(), 20) << "a finished tween leaves the rectangle alone";
  tween->PlayForward();
  Frames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"complete"})) << "already at the end: no play, no call";

  // Unlike PlayForward, Restart replays a finished tween, so a second completion is expected.
  tween->Restart();
  Frames(10);
  EXPECT_EQ(events, (std::vector<std::string>{"complete", "complete"}));
}

TEST_F(TweenTest, BackwardsFromMidwayTakesAsLongAsTheWayInAndRewindsOnce) {
  tween->ease = Ease::OutQuad;
  tween->Restart();
  Frames(3);  // 30% of the time, 51% of the way
  const float at = Y();
  EXPECT_NEAR(at, -300 + 300 * 0.51f, 0.1f);
  tween->PlayBackwards();
  EXPECT_FLOAT_EQ(Y(), at) << "turns where it is, no jump";
  Frames(1);
  EXPECT_LT(Y(), at);
  // Progress is the share of time, not of distance: three steps forward and one back leave 0.2,
  // while OutQuad puts the panel at 36% of the way, y = -192.
  EXPECT_NEAR(tween->progress(), 0.2f, 1e-4f);
  Frames(2);
  EXPECT_FLOAT_EQ(Y(), -300);
  EXPECT_EQ(events, (std::vector<std::string>{"rewind"})) << "the turned play never completed";
  // The tween already rests at its start, so another backwards play has nothing to run and must
  // not report a second rewind.
  Frames(5);
  tween->PlayBackwards();
  Frames(5);
  EXPECT_EQ(events, (std::vector<std::string>{"rewind"})) << "closing a closed panel does nothing";
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOnInTheSameDirection) {
  tween->Restart();
  Frames(5);
  tween->Pause();
  Frames(5);
  EXPECT_NEAR(Y(), -150, 0.01f);
  tween->Play();
  Frames(5);
  EXPECT_FLOAT_EQ(Y(), 0);
  tween->PlayBackwards();
  Frames(2);
  tween->Pause();
  // Two of the ten backward steps are done. Resuming backwards, the other eight end at -300;
  // resuming forwards would end at 0.
  tween->Play();
  Frames(8);
  EXPECT_FLOAT_EQ(Y(), -300);
  EXPECT_EQ(events, (std::vector<std::string>{"complete", "rewind"}));
  tween->Restart();
  Frames(5);
  // Called in mid-play, Rewind must also stop the tween: if it kept running, the ten frames after
  // it would carry the panel to 0 and add a completion.
  tween->Rewind();
  Frames(10);
  EXPECT_FLOAT_EQ(Y(), -300);
  EXPECT_EQ(events, (std::vector<std::string>{"complete", "rewind"})) << "Rewind calls nothing";
}

TEST_F(TweenTest, DelayHoldsARestartOnlyAndBackwardsCancelsIt) {
  // The delay fills the first five frames, so after ten the slide has run for 0.5 s and stands at
  // -150.
  tween->SetDelay(0.5f);
  tween->Restart();
  Frames(5);
  EXPECT_FLOAT_EQ(Y(), -300);
  Frames(5);
  EXPECT_NEAR(Y(), -150, 0.01f);
  tween->PlayBackwards();
  Frames(1);
  EXPECT_NEAR(Y(), -180, 0.01f) << "no delay when turning";

  tween->Restart();
  Frames(2);
  // Two of the five delay frames have passed. If the restart were still pending, ten more frames
  // would use up the other three and slide for seven, ending at -90 instead of -300.
  tween->PlayBackwards();  // still waiting: nothing to close
  Frames(10);
  EXPECT_FLOAT_EQ(Y(), -300);
  EXPECT_FALSE(tween->isPlaying());
}

TEST_F(TweenTest, ScaledTimeStopsWithTheGameAndUnscaledDoesNot) {
  engine::Node& other = world().CreateNode("Menu");
  auto& menuRect = other.AddComponent<engine::RectTransform>();
  auto& menu = other.AddComponent<TweenAnimation>();
  // `from` keeps its default, and the expected x of 50 half-way relies on that default starting at
  // 0.
  menu.to = {100, 0};
  menu.SetDuration(1.0f);
  menu.ease = Ease::Linear;
  menu.ignoreTimeScale = true;

  engine::Time::SetTimeScale(0);
  tween->Restart();
  menu.Restart();
  Frames(5);
  EXPECT_FLOAT_EQ(Y(), -300) << "paused game";
  EXPECT_NEAR(menuRect.anchoredPosition().x, 50, 0.01f);
  // Five frames at double speed give the panel a full second of game time. The menu ignores the
  // scale and gets the 0.5 s it still needed.
  engine::Time::SetTimeScale(2);
  Frames(5);
  EXPECT_FLOAT_EQ(Y(), 0) << "twice as fast";
  EXPECT_NEAR(menuRect.anchoredPosition().x, 100, 0.01f);
  // The scale is set through a static call rather than on this fixture's objects, so it is put
  // back to 1 before the test ends.
  engine::Time::SetTimeScale(1);
}

TEST_F(TweenTest, DestroyedDuringAPlayOrInsideItsCallbackCallsNothingMore) {
  engine::Node& listener = world().CreateNode("Listener");
  std::vector<std::string> heard;
  tween->onComplete.Add(listener, [&heard] { heard.push_back("listener"); });
  tween->Restart();
  Frames(3);
  // The listener goes away while the play is still running; the tween must finish normally for its
  // remaining callback.
  world().Destroy(listener);
  Frames(10);
  EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
  EXPECT_TRUE(heard.empty()) << "a destroyed target is skipped";

  // This callback destroys the node holding the tween while onComplete is still calling its list,
  // so the call loop has to survive the loss of its owner and still reach the callback added after
  // it.
  tween->onComplete.Add(
      *panel, [this] { world().DestroyImmediate(*panel); }, "destroys its own node");
  tween->onComplete.Add([&heard] { heard.push_back("after"); });
  // The handle turns false when the component is destroyed. The raw `tween` pointer gives no such
  // sign and must not be used after this play.
  engine::Handle<TweenAnimation> alive = tween;
  tween->Restart();
  Frames(10);
  EXPECT_FALSE(alive);
  EXPECT_EQ(heard, (std::vector<std::string>{"after"})) << "a callback wired to no object still runs";
  Frames(2);

  // Destroyed half-way through: no call ever comes.
  engine::Node& second = world().CreateNode("Second");
  second.AddComponent<engine::RectTransform>();
  auto& slide = second.AddComponent<TweenAnimation>();
  int calls = 0;
  // With no target given, only the destruction of the tween itself can keep this callback silent.
  slide.onComplete.Add([&calls] { ++calls; });
  slide.Restart();
  Frames(2);
  world().Destroy(second);
  Frames(10);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, BadDataLogsAndDoesNoHarm) {
  engine::Log::ClearCaptured();
  tween->SetDuration(-2.0f);
  tween->SetDelay(std::nanf(""));
  EXPECT_EQ(tween->duration(), 0.0f);
  EXPECT_EQ(tween->delay(), 0.0f);
  auto lines = engine::Log::Captured();
  // One line for each rejected value, the duration first. The test stops here on a wrong count
  // because the lines are indexed next.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].message.find("'Panel'"), std::string::npos);
  EXPECT_NE(lines[0].message.find("duration"), std::string::npos);
  tween->Restart();
  Frames(1);
  EXPECT_FLOAT_EQ(Y(), 0) << "no duration: straight to the end";
  EXPECT_EQ(events, (std::vector<std::string>{"complete"}));

  engine::Log::ClearCaptured();
  engine::Node& bare = world().CreateNode("Bare");
  auto& lost = bare.AddComponent<TweenAnimation>();
  lost.Restart();
  Frames(3);
  // A second Restart on the same component must stay quiet too, so the single line covers two
  // restarts and three frames.
  lost.Restart();
  lines = engine::Log::Captured();
  ASSERT_EQ(lines.size(), 1u) << "once, not every frame";
  EXPECT_NE(lines[0].message.find("has no RectTransform"), std::string::npos);
  EXPECT_NE(lines[0].message.find("'Bare'"), std::string::npos);
}

TEST_F(TweenTest, AutoplayRestartsWhenItStartsAndCopiesCallTheirOwnTargets) {
  engine::Node& popup = world().CreateNode("Popup");
  auto& popupRect = popup.AddComponent<engine::RectTransform>();
  auto& slide = popup.AddComponent<TweenAnimation>();
  slide.from = {0, 100};
  slide.to = {0, 200};
  slide.SetDuration(0.5f);
  slide.autoplay = true;
  // Setting autoplay moves nothing by itself; the slide begins once frames run, and six frames
  // cover its 0.5 s with one to spare.
  EXPECT_FLOAT_EQ(popupRect.anchoredPosition().y, 0);
  Frames(6);
  EXPECT_FLOAT_EQ(popupRect.anchoredPosition().y, 200);

  // A call wired the way content wires it follows the copy to the copy's node.
  int original = 0, copy = 0;
  // The lambda captures the counters by reference, so the original and its copy add to the same
  // two variables. The target passed in decides which one: popup itself counts as the original,
  // anything else as the copy.
  slide.onComplete.AddTargeted(popup,
                               [&](engine::Object& target) { (&target == &popup ? original : copy) += 1; });
  engine::Node& clone = world().Instantiate(popup);
  Frames(6);
  EXPECT_EQ(original, 0) << "the original had already finished";
  EXPECT_EQ(copy, 1) << "the copy autoplayed and called its own node";
  EXPECT_FLOAT_EQ(engine::RectTransform::Of(clone)->anchoredPosition().y, 200);
}

TEST(TweenTypes, RegistersTheComponentWithItsAuthoredFieldsAndOperations) {
  engine::RegisterTweenTypes();
  // The second call must change nothing; the exact type list below would show a duplicate entry.
  engine::RegisterTweenTypes();
  using engine::reflection::Registry;
  const auto* module = Registry::FindModule("Engine.Tween");
  ASSERT_NE(module, nullptr);
  std::vector<std::string> types;
  for (const auto& type : module->types) types.push_back(Registry::FullName(type));
  EXPECT_EQ(types, (std::vector<std::string>{"Engine.TweenAnimation"}));
  std::vector<std::string> authored, operations;
  for (const auto& m : Registry::Members(Registry::FindType("Engine.TweenAnimation"))) {
    if (m.authored) authored.push_back(m.name);
    if (m.kind == engine::reflection::MemberKind::Method) operations.push_back(m.name);
  }
  // The registry lists plain fields before getter/setter properties.
  EXPECT_EQ(authored, (std::vector<std::string>{"from", "to", "ease", "ignoreTimeScale", "autoplay",
                                                "onComplete", "onRewind", "enabled", "duration", "delay"}));
  // Only presence is checked here, so further operations may be registered, whereas the authored
  // fields must match exactly and in order.
  for (const char* op : {"Restart", "PlayForward", "PlayBackwards", "Play", "Pause", "Rewind"})
    EXPECT_NE(std::find(operations.begin(), operations.end(), op), operations.end()) << op;
}

TEST_F(TweenTest, MembersSetThroughTheRegistryReachThePlay) {
  engine::RegisterTweenTypes();
  using engine::reflection::Registry;
  const auto type = Registry::FindType("Engine.TweenAnimation");
  auto duration = Registry::FindMember(type, "duration");
  auto to = Registry::FindMember(type, "to");
  ASSERT_TRUE(duration && to);
  // Set has to convert the double to the component's float duration and report success.
  EXPECT_TRUE(duration->Set(*tween, 2.0));  // a content file's number is a double
  EXPECT_TRUE(to->Set(*tween, Vec2{0, 100}));
  tween->Restart();
  Frames(10);
  // The distance is now 400 units, so half of it gives -300 + 200 = -100. Had the new duration
  // been lost, the play would already be over at 100.
  EXPECT_NEAR(Y(), -100, 0.01f) << "half of 2 s, half of the way to 100";
}

}  // namespace
}  // namespace tween_test
