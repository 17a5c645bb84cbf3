// Touch gestures on a full-screen touch area, from injected fingers to the stored joystick value:
// the edge cases of both variants as one table, then the frame order, several fingers and an area
// switched off mid-gesture.
#include <gtest/gtest.h>

#include <ostream>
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

// One frame each. Deactivate is another writer turning the stored value's active off (keeping the
// rest), as a reloaded asset or a script would.
struct Action {
  enum Kind { Down, Move, Up, Wait, Deactivate } kind;
  Vec2 at;
  int frames = 1;  // Wait only
};

struct Settings {
  bool singleAxis = false;
  bool floating = false;
  bool useDelta = false;
  bool dynamic = false;
  bool autoReset = false;
  float damping = 0;
};

struct GestureCase {
  const char* name;
  Settings settings;
  JoystickInput authored;
  std::vector<Action> actions;
  Vec2 joystick;  // stored after the last frame
  Vec2 centre;
  bool active;
};

void PrintTo(const GestureCase& c, std::ostream* os) {
  *os << c.name;
}

Settings Two() {
  return {};
}
Settings Single() {
  Settings s;
  s.singleAxis = true;
  return s;
}
Settings With(Settings s, void (*change)(Settings&)) {
  change(s);
  return s;
}

const GestureCase kCases[] = {
    // Radius 100 at the centre, damping 0 unless said: the output equals the target each frame.
    {"a press sets the target from the centre", Two(), Authored(), {{Action::Down, {50, 0}}}, {0.5f, 0}, {}, true},
    {"a drag below the drag threshold already steers", Two(), Authored(),
     {{Action::Down, {0, 0}}, {Action::Move, {3, 0}}}, {0.03f, 0}, {}, true},
    // (300, 400) is 500 away: clamped to the rim direction (0.6, 0.8).
    {"a drag past the rim is clamped to length 1", Two(), Authored(),
     {{Action::Down, {0, 0}}, {Action::Move, {300, 400}}}, {0.6f, 0.8f}, {}, true},
    {"a drag while inactive leaves the stored value unchanged", Two(), Authored(),
     {{Action::Down, {50, 0}}, {Action::Deactivate, {}}, {Action::Move, {0, 90}}}, {0.5f, 0}, {}, false},

    // useDelta: the press gives 0; each drag adds delta / radius.
    {"use delta makes a press a zero target", With(Two(), [](Settings& s) { s.useDelta = true; }), Authored(),
     {{Action::Down, {50, 0}}}, {0, 0}, {}, true},
    {"use delta adds each drag over the radius",
     With(Two(), [](Settings& s) { s.useDelta = true; }), Authored(),
     {{Action::Down, {50, 0}}, {Action::Move, {80, 0}}, {Action::Move, {80, 40}}}, {0.3f, 0.4f}, {}, true},
    // (150, 0) adds 1.5 → clamped to (1, 0); (0, 100) more adds (0, 1) → (1, 1) clamped.
    {"use delta clamps the sum to length 1", With(Two(), [](Settings& s) { s.useDelta = true; }), Authored(),
     {{Action::Down, {0, 0}}, {Action::Move, {150, 0}}, {Action::Move, {150, 100}}},
     {0.70710678f, 0.70710678f}, {}, true},

    // floating: only a press at or beyond the radius moves the centre.
    {"floating keeps the centre for a press inside the radius",
     With(Two(), [](Settings& s) { s.floating = true; }), Authored(), {{Action::Down, {99, 0}}}, {0.99f, 0}, {},
     true},
    {"floating moves the centre for a press at exactly the radius",
     With(Two(), [](Settings& s) { s.floating = true; }), Authored(), {{Action::Down, {100, 0}}}, {0, 0},
     {100, 0}, true},
    {"floating moves the centre of a single axis area too",
     With(Single(), [](Settings& s) { s.floating = true; }), Authored(100, 0),
     {{Action::Down, {0, -250}}, {Action::Move, {40, -250}}}, {0.4f, 0}, {0, -250}, true},

    // dynamic: 3 radii out, the centre follows to 2 radii along the same direction.
    {"dynamic drags the centre to keep a far pointer on the rim",
     With(Two(), [](Settings& s) { s.dynamic = true; }), Authored(),
     {{Action::Down, {0, 0}}, {Action::Move, {300, 0}}}, {1, 0}, {200, 0}, true},
    {"dynamic follows a diagonal drag along its direction", With(Two(), [](Settings& s) { s.dynamic = true; }),
     Authored(), {{Action::Down, {0, 0}}, {Action::Move, {180, 240}}}, {0.6f, 0.8f}, {120, 160}, true},
    {"without dynamic the centre stays put", Two(), Authored(),
     {{Action::Down, {0, 0}}, {Action::Move, {300, 0}}}, {1, 0}, {}, true},

    // damping: t = 1 − damping of the way per frame.
    {"damping 0 equals the target every frame", Two(), Authored(),
     {{Action::Down, {50, 0}}, {Action::Move, {0, 50}}}, {0, 0.5f}, {}, true},
    {"damping 1 freezes the output", With(Two(), [](Settings& s) { s.damping = 1; }),
     Authored(100, -1, {}, {0.25f, 0}), {{Action::Down, {80, 0}}, {Action::Move, {0, -80}}, {Action::Wait, {}}},
     {0.25f, 0}, {}, true},
    // Target 0.8: 0.4 in the press frame, then 0.6, then 0.7.
    {"damping one half goes half the way each frame", With(Two(), [](Settings& s) { s.damping = 0.5f; }),
     Authored(), {{Action::Down, {80, 0}}, {Action::Wait, {}}, {Action::Wait, {}}}, {0.7f, 0}, {}, true},

    // Release.
    {"a release without auto reset keeps the output", Two(), Authored(),
     {{Action::Down, {50, 0}}, {Action::Up, {50, 0}}, {Action::Wait, {}}}, {0.5f, 0}, {}, false},
    {"a release with auto reset brings the output to rest", With(Two(), [](Settings& s) { s.autoReset = true; }),
     Authored(), {{Action::Down, {50, 0}}, {Action::Up, {50, 0}}}, {0, 0}, {}, false},
    // Damped: settled at 0.8, the output trails the zero target after the release, 0.4 then 0.2.
    {"a damped auto reset trails back to rest",
     With(Two(),
          [](Settings& s) {
            s.autoReset = true;
            s.damping = 0.5f;
          }),
     Authored(), {{Action::Down, {80, 0}}, {Action::Wait, {}, 40}, {Action::Up, {80, 0}}, {Action::Wait, {}}},
     {0.2f, 0}, {}, false},

    // The half-plane limit at angle 0: d = (1, 0), n = (0, −1); an output pointing up is flattened.
    {"the half plane limit at angle 0 flattens an upward output", Two(), Authored(100, 0),
     {{Action::Down, {30, 40}}}, {0.3f, 0}, {}, true},
    {"the half plane limit at angle 0 keeps a downward output", Two(), Authored(100, 0),
     {{Action::Down, {30, -40}}}, {0.3f, -0.4f}, {}, true},
    // At 90: d = (0, 1), n = (1, 0): an output pointing left is flattened onto the y axis.
    {"the half plane limit at angle 90 flattens a leftward output", Two(), Authored(100, 90),
     {{Action::Down, {-30, 40}}}, {0, 0.4f}, {}, true},
    {"a negative angle turns the half plane limit off", Two(), Authored(100, -1), {{Action::Down, {30, 40}}},
     {0.3f, 0.4f}, {}, true},

    // Single axis: the projection onto the +x axis turned by orientationAngle, clamped to 1.
    {"single axis at angle 0 keeps only x", Single(), Authored(100, 0), {{Action::Down, {30, 40}}}, {0.3f, 0}, {},
     true},
    {"single axis at angle 90 keeps only y", Single(), Authored(100, 90), {{Action::Down, {30, 40}}}, {0, 0.4f},
     {}, true},
    // (100, 0) on the 45° axis: 100·cos 45° / 100 = 0.7071 along it, (0.5, 0.5).
    {"single axis at angle 45 projects onto the diagonal", Single(), Authored(100, 45),
     {{Action::Down, {100, 0}}}, {0.5f, 0.5f}, {}, true},
    {"single axis clamps a far drag to 1", Single(), Authored(100, 0),
     {{Action::Down, {0, 0}}, {Action::Move, {-250, 10}}}, {-1, 0}, {}, true},
    {"single axis with use delta projects each drag",
     With(Single(), [](Settings& s) { s.useDelta = true; }), Authored(100, 0),
     {{Action::Down, {10, 10}}, {Action::Move, {40, 50}}, {Action::Move, {40, 90}}}, {0.3f, 0}, {}, true},
    {"single axis with use delta clamps the sum", With(Single(), [](Settings& s) { s.useDelta = true; }),
     Authored(100, 0), {{Action::Down, {0, 0}}, {Action::Move, {-120, 0}}, {Action::Move, {-180, 0}}}, {-1, 0},
     {}, true},
    {"single axis drag while inactive changes nothing", Single(), Authored(100, 0),
     {{Action::Down, {50, 0}}, {Action::Deactivate, {}}, {Action::Move, {-90, 0}}}, {0.5f, 0}, {}, false},
};

class Gestures : public JoystickTest, public ::testing::WithParamInterface<GestureCase> {
 protected:
  JoystickGestureDetection& Build(const Settings& s) {
    auto configure = [&s](auto& d) {
      d.floating = s.floating;
      d.useDelta = s.useDelta;
      d.autoReset = s.autoReset;
      d.damping = s.damping;
    };
    if (s.singleAxis) return AddArea<SingleAxisGestureDetection>(configure);
    return AddArea<TwoAxisGestureDetection>([&](TwoAxisGestureDetection& d) {
      configure(d);
      d.dynamic = s.dynamic;
    });
  }
};

TEST_P(Gestures, StoreTheExpectedValue) {
  const GestureCase& c = GetParam();
  Author(c.authored);
  Build(c.settings);
  for (const Action& a : c.actions) {
    switch (a.kind) {
      case Action::Down: Down(a.at); break;
      case Action::Move: Move(a.at); break;
      case Action::Up: Up(a.at); break;
      case Action::Wait: t.Frames(a.frames); break;
      case Action::Deactivate: {
        JoystickInput v = Stored();
        v.active = false;
        data->SetValue(v);
        break;
      }
    }
  }
  JoystickInput stored = Stored();
  EXPECT_TRUE(Near(stored.joystick, c.joystick)) << stored.joystick.ToString();
  EXPECT_TRUE(Near(stored.positionInRect, c.centre, 1e-3f)) << stored.positionInRect.ToString();
  EXPECT_EQ(stored.active, c.active);
  EXPECT_EQ(stored.radius, c.authored.radius) << "the detectors never change the radius";
  EXPECT_EQ(stored.orientationAngle, c.authored.orientationAngle);
}

INSTANTIATE_TEST_SUITE_P(Cases, Gestures, ::testing::ValuesIn(kCases), testing_support::NamedBy<&GestureCase::name>());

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
