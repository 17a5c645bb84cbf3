// Touch gestures on a full-screen touch area, from injected fingers to the stored joystick value:
// the edge cases of both variants as one table, then the frame order, several fingers and an area
// switched off mid-gesture.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "JoystickFixture.h"
#include "input/SingleAxisGestureDetection.h"
#include "input/TwoAxisGestureDetection.h"
#include "support/CaseName.h"

namespace input_test {
namespace {

using ZelvoGames::Internal::VirtualInput::JoystickGestureDetection;
using ZelvoGames::Internal::VirtualInput::SingleAxisGestureDetection;
using ZelvoGames::Internal::VirtualInput::TwoAxisGestureDetection;

// One frame each (Wait: `frames` of them). Deactivate is another writer turning the stored value's
// active off (keeping the rest), as a reloaded asset or a script would.
struct Action {
  enum Kind { Down, Move, Up, Wait, Deactivate } kind;
  Vec2 at;
  int frames = 1;  // Wait only
};

enum Flag : unsigned {
  kTwoAxis = 0,
  kSingleAxis = 1 << 0,
  kFloating = 1 << 1,
  kUseDelta = 1 << 2,
  kDynamic = 1 << 3,
  kAutoReset = 1 << 4,
};

// Stored after the last frame.
struct Outcome {
  Vec2 joystick;
  Vec2 centre;
  bool active;
};

struct GestureCase {
  const char* name;
  unsigned flags;
  float damping;
  JoystickInput authored;
  std::vector<Action> actions;
  Outcome expected;
};

GestureCase Case(const char* name, unsigned flags, float damping, JoystickInput authored,
                 std::vector<Action> actions, Outcome expected) {
  return {name, flags, damping, authored, std::move(actions), expected};
}

void PrintTo(const GestureCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr Action::Kind kDown = Action::Down, kMove = Action::Move, kUp = Action::Up, kWait = Action::Wait,
                       kDeactivate = Action::Deactivate;

const GestureCase kCases[] = {
    // Radius 100 at the centre, damping 0 unless said: the output equals the target each frame.
    Case("a press sets the target from the centre", kTwoAxis, 0, Authored(), {{kDown, {50, 0}}},
         {{0.5f, 0}, {}, true}),
    Case("a drag below the drag threshold already steers", kTwoAxis, 0, Authored(),
         {{kDown, {0, 0}}, {kMove, {3, 0}}}, {{0.03f, 0}, {}, true}),
    // (300, 400) is 500 away: clamped to the rim direction (0.6, 0.8).
    Case("a drag past the rim is clamped to length 1", kTwoAxis, 0, Authored(),
         {{kDown, {0, 0}}, {kMove, {300, 400}}}, {{0.6f, 0.8f}, {}, true}),
    Case("a drag while inactive leaves the stored value unchanged", kTwoAxis, 0, Authored(),
         {{kDown, {50, 0}}, {kDeactivate, {}}, {kMove, {0, 90}}}, {{0.5f, 0}, {}, false}),

    // useDelta: the press gives 0; each drag adds delta / radius.
    Case("use delta makes a press a zero target", kUseDelta, 0, Authored(), {{kDown, {50, 0}}},
         {{0, 0}, {}, true}),
    Case("use delta adds each drag over the radius", kUseDelta, 0, Authored(),
         {{kDown, {50, 0}}, {kMove, {80, 0}}, {kMove, {80, 40}}}, {{0.3f, 0.4f}, {}, true}),
    // (150, 0) adds 1.5 → clamped to (1, 0); (0, 100) more adds (0, 1) → (1, 1) clamped.
    Case("use delta clamps the sum to length 1", kUseDelta, 0, Authored(),
         {{kDown, {0, 0}}, {kMove, {150, 0}}, {kMove, {150, 100}}}, {{0.70710678f, 0.70710678f}, {}, true}),

    // floating: only a press at or beyond the radius moves the centre.
    Case("floating keeps the centre for a press inside the radius", kFloating, 0, Authored(),
         {{kDown, {99, 0}}}, {{0.99f, 0}, {}, true}),
    Case("floating moves the centre for a press at exactly the radius", kFloating, 0, Authored(),
         {{kDown, {100, 0}}}, {{0, 0}, {100, 0}, true}),
    Case("floating moves the centre of a single axis area too", kSingleAxis | kFloating, 0, Authored(100, 0),
         {{kDown, {0, -250}}, {kMove, {40, -250}}}, {{0.4f, 0}, {0, -250}, true}),

    // dynamic: 3 radii out, the centre follows to 2 radii along the same direction.
    Case("dynamic drags the centre to keep a far pointer on the rim", kDynamic, 0, Authored(),
         {{kDown, {0, 0}}, {kMove, {300, 0}}}, {{1, 0}, {200, 0}, true}),
    Case("dynamic follows a diagonal drag along its direction", kDynamic, 0, Authored(),
         {{kDown, {0, 0}}, {kMove, {180, 240}}}, {{0.6f, 0.8f}, {120, 160}, true}),
    Case("without dynamic the centre stays put", kTwoAxis, 0, Authored(),
         {{kDown, {0, 0}}, {kMove, {300, 0}}}, {{1, 0}, {}, true}),

    // damping: t = 1 − damping of the way per frame.
    Case("damping 0 equals the target every frame", kTwoAxis, 0, Authored(),
         {{kDown, {50, 0}}, {kMove, {0, 50}}}, {{0, 0.5f}, {}, true}),
    Case("damping 1 freezes the output", kTwoAxis, 1, Authored(100, -1, {}, {0.25f, 0}),
         {{kDown, {80, 0}}, {kMove, {0, -80}}, {kWait, {}}}, {{0.25f, 0}, {}, true}),
    // Target 0.8: 0.4 in the press frame, then 0.6, then 0.7.
    Case("damping one half goes half the way each frame", kTwoAxis, 0.5f, Authored(),
         {{kDown, {80, 0}}, {kWait, {}, 2}}, {{0.7f, 0}, {}, true}),

    // Release.
    Case("a release without auto reset keeps the output", kTwoAxis, 0, Authored(),
         {{kDown, {50, 0}}, {kUp, {50, 0}}, {kWait, {}}}, {{0.5f, 0}, {}, false}),
    Case("a release with auto reset brings the output to rest", kAutoReset, 0, Authored(),
         {{kDown, {50, 0}}, {kUp, {50, 0}}}, {{0, 0}, {}, false}),
    // Damped: settled at 0.8, the output trails the zero target after the release, 0.4 then 0.2.
    Case("a damped auto reset trails back to rest", kAutoReset, 0.5f, Authored(),
         {{kDown, {80, 0}}, {kWait, {}, 40}, {kUp, {80, 0}}, {kWait, {}}}, {{0.2f, 0}, {}, false}),

    // The half-plane limit at angle 0: d = (1, 0), n = (0, −1); an output pointing up is flattened.
    Case("the half plane limit at angle 0 flattens an upward output", kTwoAxis, 0, Authored(100, 0),
         {{kDown, {30, 40}}}, {{0.3f, 0}, {}, true}),
    Case("the half plane limit at angle 0 keeps a downward output", kTwoAxis, 0, Authored(100, 0),
         {{kDown, {30, -40}}}, {{0.3f, -0.4f}, {}, true}),
    // At 90: d = (0, 1), n = (1, 0): an output pointing left is flattened onto the y axis.
    Case("the half plane limit at angle 90 flattens a leftward output", kTwoAxis, 0, Authored(100, 90),
         {{kDown, {-30, 40}}}, {{0, 0.4f}, {}, true}),
    Case("a negative angle turns the half plane limit off", kTwoAxis, 0, Authored(100, -1),
         {{kDown, {30, 40}}}, {{0.3f, 0.4f}, {}, true}),

    // Single axis: the projection onto the +x axis turned by orientationAngle, clamped to 1.
    Case("single axis at angle 0 keeps only x", kSingleAxis, 0, Authored(100, 0), {{kDown, {30, 40}}},
         {{0.3f, 0}, {}, true}),
    Case("single axis at angle 90 keeps only y", kSingleAxis, 0, Authored(100, 90), {{kDown, {30, 40}}},
         {{0, 0.4f}, {}, true}),
    // (100, 0) on the 45° axis: 100·cos 45° / 100 = 0.7071 along it, (0.5, 0.5).
    Case("single axis at angle 45 projects onto the diagonal", kSingleAxis, 0, Authored(100, 45),
         {{kDown, {100, 0}}}, {{0.5f, 0.5f}, {}, true}),
    Case("single axis clamps a far drag to 1", kSingleAxis, 0, Authored(100, 0),
         {{kDown, {0, 0}}, {kMove, {-250, 10}}}, {{-1, 0}, {}, true}),
    Case("single axis with use delta projects each drag", kSingleAxis | kUseDelta, 0, Authored(100, 0),
         {{kDown, {10, 10}}, {kMove, {40, 50}}, {kMove, {40, 90}}}, {{0.3f, 0}, {}, true}),
    Case("single axis with use delta clamps the sum", kSingleAxis | kUseDelta, 0, Authored(100, 0),
         {{kDown, {0, 0}}, {kMove, {-120, 0}}, {kMove, {-180, 0}}}, {{-1, 0}, {}, true}),
    Case("single axis drag while inactive changes nothing", kSingleAxis, 0, Authored(100, 0),
         {{kDown, {50, 0}}, {kDeactivate, {}}, {kMove, {-90, 0}}}, {{0.5f, 0}, {}, false}),
};

class Gestures : public JoystickTest, public ::testing::WithParamInterface<GestureCase> {
 protected:
  void Build(const GestureCase& c) {
    auto configure = [&c](JoystickGestureDetection& d) {
      d.floating = c.flags & kFloating;
      d.useDelta = c.flags & kUseDelta;
      d.autoReset = c.flags & kAutoReset;
      d.damping = c.damping;
    };
    if (c.flags & kSingleAxis) {
      AddArea<SingleAxisGestureDetection>(configure);
      return;
    }
    AddArea<TwoAxisGestureDetection>([&](TwoAxisGestureDetection& d) {
      configure(d);
      d.dynamic = c.flags & kDynamic;
    });
  }
};

TEST_P(Gestures, StoreTheExpectedValue) {
  const GestureCase& c = GetParam();
  Author(c.authored);
  Build(c);
  for (const Action& a : c.actions) {
    switch (a.kind) {
      case Action::Down:
        Down(a.at);
        break;
      case Action::Move:
        Move(a.at);
        break;
      case Action::Up:
        Up(a.at);
        break;
      case Action::Wait:
        t.Frames(a.frames);
        break;
      case Action::Deactivate: {
        JoystickInput v = Stored();
        v.active = false;
        data->SetValue(v);
        break;
      }
    }
  }
  JoystickInput stored = Stored();
  EXPECT_TRUE(Near(stored.joystick, c.expected.joystick)) << stored.joystick.ToString();
  EXPECT_TRUE(Near(stored.positionInRect, c.expected.centre, 1e-3f)) << stored.positionInRect.ToString();
  EXPECT_EQ(stored.active, c.expected.active);
  EXPECT_EQ(stored.radius, c.authored.radius) << "the detectors never change the radius";
  EXPECT_EQ(stored.orientationAngle, c.authored.orientationAngle);
}

INSTANTIATE_TEST_SUITE_P(Cases, Gestures, ::testing::ValuesIn(kCases),
                         testing_support::NamedBy<&GestureCase::name>());

// Gameplay (order 0) reads the value in its Update; made before the touch area, so only the
// execution order puts it after.
class Reader : public engine::Component {
  SPINFORGE_COMPONENT_FULL(Reader, "Tests.Input.Reader")

 public:
  JoystickData* asset = nullptr;
  std::vector<Vec2> seen;
  void Update() override { seen.push_back(asset->Value().joystick); }
};

TEST_F(JoystickTest, GameplayReadsThisFramesPointerAndSmoothingInTheSameFrame) {
  auto& reader = t.world().CreateNode("Player").AddComponent<Reader>();
  reader.asset = data.get();
  AddArea([](TwoAxisGestureDetection& d) { d.damping = 0.5f; });
  t.Step();
  reader.seen.clear();
  Down({80, 0});   // target 0.8, half-way in this frame
  Move({0, -60});  // target (0, −0.6): from (0.4, 0) half-way to (0.2, −0.3)
  t.Step();        // (0.1, −0.45)
  ASSERT_EQ(reader.seen.size(), 3u);
  EXPECT_TRUE(Near(reader.seen[0], {0.4f, 0})) << reader.seen[0].ToString();
  EXPECT_TRUE(Near(reader.seen[1], {0.2f, -0.3f})) << reader.seen[1].ToString();
  EXPECT_TRUE(Near(reader.seen[2], {0.1f, -0.45f})) << reader.seen[2].ToString();
}

TEST_F(JoystickTest, TheFingerThatPressedFirstSteersUntilItLifts) {
  AddArea([](TwoAxisGestureDetection& d) { d.autoReset = true; });
  Down({50, 0}, 0);
  Down({-300, 200}, 1);  // a second finger: ignored
  Move({-300, 100}, 1);
  EXPECT_TRUE(Near(Stored().joystick, {0.5f, 0}));
  Move({0, 50}, 0);
  EXPECT_TRUE(Near(Stored().joystick, {0, 0.5f}));
  Up({-300, 100}, 1);  // its release ends nothing
  EXPECT_TRUE(Stored().active);
  Up({0, 50}, 0);
  EXPECT_FALSE(Stored().active);
  EXPECT_TRUE(Near(Stored().joystick, {0, 0}));
  Down({-20, 0}, 1);  // after the lift the next press steers
  EXPECT_TRUE(Near(Stored().joystick, {-0.2f, 0}));
  EXPECT_TRUE(Stored().active);
}

TEST_F(JoystickTest, ACancelledTouchEndsTheGestureAsARelease) {
  AddArea([](TwoAxisGestureDetection& d) { d.autoReset = true; });
  Down({50, 0});
  Send(engine::InputEvent::Type::PointerCancel, kScreenCentre + Vec2{50, 0});
  t.Step();
  EXPECT_FALSE(Stored().active);
  EXPECT_TRUE(Near(Stored().joystick, {0, 0}));
}

TEST_F(JoystickTest, SwitchingTheAreaOffMidGestureLetsGoOfTheJoystick) {
  struct Case {
    bool autoReset;
    Vec2 after;
  };
  // With autoReset the output is at rest at once, since no frame smoothing runs on a disabled area;
  // without it the output stays, as after a release. Either way the player is no longer steering.
  for (Case c : {Case{true, {0, 0}}, Case{false, {0.5f, 0}}}) {
    SCOPED_TRACE(c.autoReset ? "auto reset" : "no auto reset");
    auto& area = AddArea([&](TwoAxisGestureDetection& d) { d.autoReset = c.autoReset; });
    Down({50, 0});
    area.node().SetActive(false);
    EXPECT_FALSE(Stored().active);
    EXPECT_TRUE(Near(Stored().joystick, c.after)) << Stored().joystick.ToString();
    Up({50, 0});
    area.node().SetActive(true);
    Down({-30, 0});  // the area works again
    EXPECT_TRUE(Stored().active);
    Up({-30, 0});
    t.world().Destroy(area.node());
    t.Step();
  }
}

}  // namespace
}  // namespace input_test
