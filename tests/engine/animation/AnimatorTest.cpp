// The animator's state machine as game code drives it: parameters, transitions on conditions and
// exit times, triggers being consumed, Play from a normalised time, cross-fades, and the pose
// reaching the bones.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "AnimationFixture.h"

namespace animation_test {
namespace {

using engine::Animator;
using engine::AnimatorTransition;

// Idle <-> Run on "Velocity"; Spin while "Spinning"; any state -> Hit on the "HitForge" trigger,
// Hit -> Idle when it has played through. Each state turns the spine to its own yaw.
AnimatorController CharacterController() {
  // The tests use this controller as a known graph in which Idle is listed first and is therefore
  // the starting state. Some of them copy it and change parts before handing it to the animator,
  // so they rely on the order of its states and on there being a single layer.
  AnimatorController c;
  c.parameters = {{"Velocity", AnimatorParameterType::Float, 0, false},
                  {"Spinning", AnimatorParameterType::Bool, 0, false},
                  {"HitForge", AnimatorParameterType::Trigger, 0, false}};
  engine::AnimatorLayer base;
  base.name = "Base";
  // The clips hold a constant yaw, so the spine shows which state is posing it: 0 for Idle, 90 for
  // Run, -90 for Spin and 180 for Hit. Hit is the one clip that does not loop.
  base.states = {{"Idle", TurnClip("Idle", "Spine", 0, 0, 1, true), 1},
                 {"Run", TurnClip("Run", "Spine", 90, 90, 0.5f, true), 1},
                 {"Spin", TurnClip("Spin", "Spine", -90, -90, 1, true), 1},
                 {"Hit", TurnClip("Hit", "Spine", 180, 180, 0.25f, false), 1}};
  // An empty source name makes the transition available from any state.
  AnimatorTransition anyToHit{"", "Hit", {{"HitForge", AnimatorConditionMode::If, 0}}};
  AnimatorTransition idleToRun{"Idle", "Run", {{"Velocity", AnimatorConditionMode::Greater, 0.1f}}};
  AnimatorTransition runToIdle{"Run", "Idle", {{"Velocity", AnimatorConditionMode::Less, 0.1f}}};
  AnimatorTransition idleToSpin{"Idle", "Spin", {{"Spinning", AnimatorConditionMode::If, 0}}};
  AnimatorTransition spinToIdle{"Spin", "Idle", {{"Spinning", AnimatorConditionMode::IfNot, 0}}};
  // Has no conditions and leaves on exit time alone: 1.0 is one full pass of the clip, 0.25 s for
  // Hit.
  AnimatorTransition hitToIdle{"Hit", "Idle", {}, true, 1.0f};
  base.transitions = {idleToRun, runToIdle, idleToSpin, spinToIdle, anyToHit, hitToIdle};
  c.layers.push_back(base);
  return c;
}

class AnimatorStates : public AnimationTest {
 protected:
  void SetUp() override {
    // Must come first, since the base SetUp creates the animator that receives the controller.
    AnimationTest::SetUp();
    animator->SetController(CharacterController());
  }
  // Reads layer 0. While a cross-fade runs this would still be the state being left, but the
  // transitions of this controller set no duration.
  std::string State() const { return animator->GetCurrentStateInfo(0).name; }
};

// One row of the table: what game code does before the first frame, how many frames then run, and
// the state layer 0 must be in afterwards.
struct TransitionCase {
  const char* label;
  std::function<void(Animator&)> before;  // what game code sets before stepping
  int frames;
  const char* expected;
};

void PrintTo(const TransitionCase& c, std::ostream* os) {
  *os << c.label;
}

// AnimatorStates already derives from the GoogleTest base class, so only the parameter interface
// is added. TestWithParam would bring in that base a second time.
class TransitionTable : public AnimatorStates, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTable, ReachesTheExpectedState) {
  GetParam().before(*animator);
  Frames(GetParam().frames);
  EXPECT_EQ(State(), GetParam().expected) << GetParam().label;
}

// The frame counts of the Hit cases include one frame to take the trigger. 13 frames leave 12 / 60
// = 0.2 s inside Hit, short of its 0.25 s, while 17 leave one frame more than the 15 it needs.
INSTANTIATE_TEST_SUITE_P(
    Conditions, TransitionTable,
    ::testing::Values(
        TransitionCase{"starts in the first state", [](Animator&) {}, 1, "Idle"},
        TransitionCase{"velocity above the threshold runs", [](Animator& a) { a.SetFloat("Velocity", 3); }, 1,
                       "Run"},
        TransitionCase{"the threshold itself does not (strict)",
                       [](Animator& a) { a.SetFloat("Velocity", 0.1f); }, 5, "Idle"},
        TransitionCase{"by id as by name",
                       [](Animator& a) { a.SetFloat(Animator::StringToHash("Velocity"), 3); }, 1, "Run"},
        TransitionCase{"bool true spins", [](Animator& a) { a.SetBool("Spinning", true); }, 1, "Spin"},
        TransitionCase{"one transition per frame: run then back needs a frame each",
                       [](Animator& a) {
                         // Both transitions out of Idle now have their conditions met. The one to
                         // Run stands earlier in the controller's list, and the single frame ends
                         // there.
                         a.SetFloat("Velocity", 3);
                         a.SetBool("Spinning", true);
                       },
                       1, "Run"},
        TransitionCase{"trigger wins from any state", [](Animator& a) { a.SetTrigger("HitForge"); }, 1,
                       "Hit"},
        TransitionCase{"hit plays through (0.25 s) and returns",
                       [](Animator& a) { a.SetTrigger("HitForge"); }, 17, "Idle"},
        TransitionCase{"hit has not played through after 0.2 s",
                       [](Animator& a) { a.SetTrigger("HitForge"); }, 13, "Hit"},
        TransitionCase{"a reset trigger fires nothing",
                       [](Animator& a) {
                         a.SetTrigger("HitForge");
                         // Set and reset happen before any frame runs, so no transition gets to
                         // see the trigger.
                         a.ResetTrigger("HitForge");
                       },
                       3, "Idle"}),
    [](const ::testing::TestParamInfo<TransitionCase>& tc) { return CaseName(tc.param.label); });

TEST_F(AnimatorStates, FallingBackWhenConditionsClear) {
  animator->SetFloat("Velocity", 3);
  Frames(1);
  ASSERT_EQ(State(), "Run");
  // 0 is below the 0.1 limit of the Less condition. One frame is enough, because Run has no exit
  // time to wait for.
  animator->SetFloat("Velocity", 0);
  Frames(1);
  EXPECT_EQ(State(), "Idle");
  animator->SetBool("Spinning", true);
  Frames(1);
  animator->SetBool("Spinning", false);
  Frames(1);
  EXPECT_EQ(State(), "Idle") << "IfNot takes Spin back";
}

TEST_F(AnimatorStates, TriggerIsConsumedByTheTransitionThatTakesIt) {
  // The id is computed once and then serves for setting and querying the trigger alike.
  const int hit = Animator::StringToHash("HitForge");
  animator->SetTrigger(hit);
  EXPECT_TRUE(animator->IsTriggerSet(hit));
  Frames(1);
  EXPECT_EQ(State(), "Hit");
  EXPECT_FALSE(animator->IsTriggerSet(hit));
  // More than the 15 frames Hit lasts, so the state has returned to Idle and had time to fire
  // again if the trigger were still set.
  Frames(20);
  EXPECT_EQ(State(), "Idle") << "a consumed trigger does not send the state back to Hit";

  // Hit does not lead to itself, so a trigger set while in Hit waits until it can be taken.
  animator->SetTrigger(hit);
  Frames(1);
  animator->SetTrigger(hit);
  Frames(1);
  EXPECT_EQ(State(), "Hit");
  EXPECT_TRUE(animator->IsTriggerSet(hit)) << "no transition took the second trigger";
  // Long enough to finish the first Hit, pass through Idle and enter Hit again, but too short for
  // the second Hit to play its 15 frames to the end.
  Frames(20);
  EXPECT_EQ(State(), "Hit") << "back in Idle, the waiting trigger fires at once (Idle left after one frame)";
  EXPECT_FALSE(animator->IsTriggerSet(hit));
}

TEST_F(AnimatorStates, PlayStartsAtTheNormalisedTimeAndPosesFromThere) {
  AnimatorController c = CharacterController();
  // Index 1 is Run. Its constant pose is replaced by a turn from 0 to 90 degrees over 1 s, so that
  // the yaw tells the time within the clip.
  c.layers[0].states[1].clip = TurnClip("Run", "Spine", 0, 90, 1, true);
  animator->SetController(c);
  animator->SetFloat("Velocity", 3);  // or Run falls back to Idle at once
  animator->Play("Run", 0, 0.5f);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).nameHash, Animator::StringToHash("Run"));
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.5f) << "visible at once";
  // 6 frames are 0.1 s, which takes the one-second clip from 0.5 to 0.6, and 0.6 * 90 gives the 54
  // degrees checked below.
  Frames(6);
  EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.6f, 1e-4f);
  EXPECT_NEAR(YawOf(spine->transform().localRotation()), 54, 0.1f) << "the pose is the clip's at 0.6 s";

  animator->Play("Run");  // already playing: keeps its time
  EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.6f, 1e-4f);
  // Cleared so that the animator stays in Idle once Hit has ended. With 3 it would move on to Run.
  animator->SetFloat("Velocity", 0);
  // Passing a time starts the state there, unlike the call above without one, which left a playing
  // state alone.
  animator->Play(Animator::StringToHash("Hit"), 0, 0);
  EXPECT_EQ(State(), "Hit");
  EXPECT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0);
  Frames(60);
  EXPECT_EQ(State(), "Idle");
  // 60 frames are 1 s, of which Hit takes 0.25, leaving about 0.75 of the one-second Idle. The
  // tolerance of 0.05 is three frames, room for the frames on which transitions are taken.
  EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, (60 * kFrame - 0.25f) / 1.0f, 0.05f)
      << "Idle started from 0 when Hit played through";
}

TEST_F(AnimatorStates, UnknownNamesAreReportedOnceAndChangeNothing) {
  animator->Play("Dance", 0, 0);
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(WarningsWith({"Character", "Dance"}), 1);
  animator->SetFloat("Speed", 2);
  // A second write with another value must not log again, as game code may well set a parameter
  // every frame.
  animator->SetFloat("Speed", 3);
  EXPECT_EQ(WarningsWith({"Character", "'Speed'"}), 1) << "once per animator and parameter, not every frame";
  // The parameter exists but is a bool. The write is reported with both the method and the real
  // type, and the stored value stays false.
  animator->SetFloat("Spinning", 1);
  EXPECT_EQ(WarningsWith({"SetFloat", "'Spinning'", "bool"}), 1);
  EXPECT_FALSE(animator->GetBool("Spinning"));
}

// An endless or NaN speed would send the states' times to infinity or NaN for good: exit times
// would never be reached again.
TEST_F(AnimatorStates, NonFiniteSpeedIsReportedOnceAndTheClockKeepsItsSpeed) {
  // A valid speed other than 1 comes first, so that keeping the old speed can be told from falling
  // back to a default.
  animator->SetSpeed(2);
  engine::Log::ForgetOnce();
  // Each bad value is set three times, as game code would over three frames. Six calls leave two
  // warnings, one for NaN and one for infinity.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    for (int frame = 0; frame < 3; ++frame) animator->SetSpeed(bad);
  EXPECT_FLOAT_EQ(animator->speed(), 2);
  EXPECT_EQ(WarningsWith({"Animator on 'Character'", "speed nan"}), 1);
  EXPECT_EQ(WarningsWith({"Animator on 'Character'", "speed inf"}), 1);
  Frames(15);  // a quarter of a second at double speed: half-way through the one-second Idle
  // At double speed one frame moves the one-second clip by 1/30, about 0.033, so the tolerance
  // allows for one frame but not two.
  EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.5f, 0.05f);
  // Unlike the values above, a negative speed is not refused: it replaces the 2 with 0.
  animator->SetSpeed(-1);
  EXPECT_FLOAT_EQ(animator->speed(), 0) << "negative speeds still stop the clock, quietly";
}

TEST_F(AnimationTest, BadControllerPartsAreReportedAndSkipped) {
  AnimatorController c = CharacterController();
  // Each of the four added transitions breaks one rule: a target that is not on the layer, an
  // unknown parameter, a comparison that does not suit a bool, and nothing at all to trigger it.
  c.layers[0].transitions.push_back({"Idle", "Nowhere", {{"Velocity", AnimatorConditionMode::Greater, 0}}});
  c.layers[0].transitions.push_back({"Idle", "Run", {{"Speed", AnimatorConditionMode::Greater, 0}}});
  c.layers[0].transitions.push_back({"Idle", "Run", {{"Spinning", AnimatorConditionMode::Greater, 0}}});
  c.layers[0].transitions.push_back({"Idle", "Run", {}});
  // The test character has no such bone. The rest of the Idle clip stays usable.
  c.layers[0].states[0].clip.curves.push_back({"LeftWing", {{0, Quat::Identity()}}, {}});
  animator->SetController(c);
  EXPECT_EQ(WarningsWith({"'Nowhere'", "not on this layer"}), 1);
  EXPECT_EQ(WarningsWith({"unknown parameter 'Speed'"}), 1);
  EXPECT_EQ(WarningsWith({"bool parameter 'Spinning'", "If or IfNot"}), 1);
  EXPECT_EQ(WarningsWith({"neither conditions nor an exit time"}), 1);
  Frames(3);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Idle") << "the broken transitions never fire";
  // Three frames have been posed by now, and the missing bone is still mentioned only once.
  EXPECT_EQ(WarningsWith({"Animator on 'Character'", "bone 'LeftWing'", "state 'Idle'"}), 1);
}

TEST_F(AnimationTest, CrossFadeBlendsHalfWayAtHalfTheDuration) {
  AnimatorController c;
  c.parameters = {{"Go", AnimatorParameterType::Trigger, 0, false}};
  engine::AnimatorLayer base;
  // A and B hold the spine at 0 and 80 degrees, so its yaw shows directly how far a blend has
  // come.
  base.states = {{"A", TurnClip("A", "Spine", 0, 0, 1, true), 1},
                 {"B", TurnClip("B", "Spine", 80, 80, 1, true), 1}};
  // Only A animates the head: during the fade it returns towards its rest pose.
  base.states[0].clip.curves.push_back({"Head", {{0, Quat::Euler({0, 40, 0})}}, {}});
  AnimatorTransition go{"A", "B", {{"Go", AnimatorConditionMode::If, 0}}};
  // In seconds, so the fade covers 12 frames.
  go.duration = 0.2f;
  base.transitions = {go};
  c.layers.push_back(base);
  animator->SetController(c);
  Frames(1);
  EXPECT_NEAR(YawOf(head->transform().localRotation()), 40, 0.1f);

  animator->SetTrigger("Go");
  Frames(1);  // the fade starts at the end of this frame
  ASSERT_TRUE(animator->IsInTransition(0));
  EXPECT_EQ(animator->GetNextStateInfo(0).name, "B");
  Frames(6);  // 0.1 s into a 0.2 s fade
  // Throughout the fade the current state is still the one being left, and the target is reported
  // as the next state.
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "A");
  // Half-way from 0 to 80 is 40. The head, which B does not animate, is half-way from 40 back to
  // its rest yaw of 0, hence 20.
  EXPECT_NEAR(YawOf(spine->transform().localRotation()), 40, 0.5f);
  EXPECT_NEAR(YawOf(head->transform().localRotation()), 20, 0.5f);
  // 6 + 7 = 13 frames since the fade began, about 0.217 s, just past its 0.2 s.
  Frames(7);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "B");
  EXPECT_NEAR(YawOf(spine->transform().localRotation()), 80, 0.1f);
  // B has been running since the fade began, 13 frames ago. Had its clock started only when the
  // fade ended, it would show about one frame.
  EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 13 * kFrame, 1.01f * kFrame)
      << "B's time ran during the fade";
}

TEST_F(AnimationTest, UpperLayerOverridesItsBonesByWeight) {
  AnimatorController c;
  engine::AnimatorLayer base;
  base.states = {{"Walk", TurnClip("Walk", "Spine", 20, 20, 1, true), 1}};
  base.states[0].clip.curves.push_back({"Head", {{0, Quat::Euler({0, 10, 0})}}, {}});
  engine::AnimatorLayer arms;
  // Half weight puts the spine half-way between the two layers: 20 + 0.5 * (60 - 20) = 40.
  arms.weight = 0.5f;
  arms.states = {{"Swing", TurnClip("Swing", "Spine", 60, 60, 1, true), 1}};
  // The order matters: the second layer is applied over the pose of the first.
  c.layers = {base, arms};
  animator->SetController(c);
  Frames(1);
  EXPECT_NEAR(YawOf(spine->transform().localRotation()), 40, 0.1f);
  EXPECT_NEAR(YawOf(head->transform().localRotation()), 10, 0.1f) << "a bone the layer does not animate";
}

TEST_F(AnimationTest, InstantiatedCopyAnimatesItsOwnBones) {
  animator->SetController(AnimatorController{
      {}, {{"Base", 1, "", {{"Pose", TurnClip("Pose", "Head", 30, 30, 1, true), 1}}, {}}}});
  Frames(1);
  engine::Node& copy = test.world().Instantiate(*character);
  copy.transform().SetPosition({5, 0, 0});
  // The frame before has already turned the head to 30. Clearing it makes the last check prove
  // that the original animator wrote to its own bone again.
  head->transform().SetLocalRotation(Quat::Identity());
  Frames(1);
  // The path starts at the copy, so this finds the copy's own head and not the original's.
  engine::Node* copyHead = copy.Find("Hips/Spine/Head");
  ASSERT_NE(copyHead, nullptr);
  EXPECT_NEAR(YawOf(copyHead->transform().localRotation()), 30, 0.1f);
  EXPECT_NEAR(YawOf(head->transform().localRotation()), 30, 0.1f) << "the original keeps its own bones";
}

}  // namespace
}  // namespace animation_test
