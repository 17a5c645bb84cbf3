// Keyboard, typed text, the mouse wheel and gamepads: per-frame flags, hot-plug and the dead zone.
#include "InputFixture.h"

namespace input_test {
namespace {

// Each frame's flags are written as letters in the fixed order K, D, U and compared with the
// expected string, so a flag too many fails as surely as one missing.
TEST_F(InputTest, KeysReportDownHeldAndUpPerFrame) {
  struct Case {
    const char* name;
    std::vector<std::vector<Type>> frames;
    std::vector<std::string> expected;  // "K" held, "D" down this frame, "U" up this frame
  };
  const Case cases[] = {
      {"press, hold, release", {{Type::KeyDown}, {}, {Type::KeyUp}}, {"KD", "K", "U"}},
      {"tap within a frame", {{Type::KeyDown, Type::KeyUp}, {}}, {"DU", ""}},
      {"repeats are not presses", {{Type::KeyDown}, {Type::KeyDown, Type::KeyDown}}, {"KD", "K"}},
      {"up without down", {{Type::KeyUp}}, {""}},
  };
  for (const Case& c : cases) {
    // The repeat case ends with Enter still down; without this the next case would start with a
    // held key.
    input().Reset();
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      // A frame's events are all queued before it runs. Down and up together therefore give "DU":
      // both edges are reported, but the key is not held.
      for (Type t : c.frames[f]) KeyEvent(t, Key::Enter);
      Frame();
      std::string got;
      if (input().GetKey(Key::Enter)) got += "K";
      if (input().GetKeyDown(Key::Enter)) got += "D";
      if (input().GetKeyUp(Key::Enter)) got += "U";
      EXPECT_EQ(got, c.expected[f]) << c.name << ", frame " << f + 1;
      EXPECT_FALSE(input().GetKey(Key::Space)) << "other keys are untouched";
    }
  }
  // A key up without a down is ignored silently, unlike a pointer up without a down, which is
  // logged.
  EXPECT_TRUE(warnings.empty());

  // A code outside the enumeration is refused with a warning, and asking for its state reads as
  // not held.
  KeyEvent(Type::KeyDown, static_cast<Key>(9999));
  Frame();
  EXPECT_EQ(WarningsContaining("unknown key code 9999"), 1);
  EXPECT_FALSE(input().GetKey(static_cast<Key>(9999)));
}

TEST_F(InputTest, TextAndWheelAccumulateForOneFrame) {
  auto text = [&](std::string s) {
    InputEvent e;
    e.type = Type::Text;
    e.text = std::move(s);
    input().Inject(e);
  };
  auto wheel = [&](Vec2 lines) {
    InputEvent e;
    e.type = Type::MouseWheel;
    e.wheel = lines;
    input().Inject(e);
  };
  text("he");
  text("llo ");
  text("\xC3\xA9t\xC3\xA9");  // "été"
  wheel({0, 1});
  wheel({0.5f, 2});
  // All events of the frame are merged in order: the three texts are joined, and the wheel gives
  // (0, 1) + (0.5, 2) = (0.5, 3).
  Frame();
  EXPECT_EQ(input().textThisFrame(), "hello \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(input().wheelThisFrame(), Vec2(0.5f, 3));
  // A frame without events must clear both, or the same text would be typed twice.
  Frame();
  EXPECT_EQ(input().textThisFrame(), "");
  EXPECT_EQ(input().wheelThisFrame(), Vec2(0, 0));
  EXPECT_TRUE(warnings.empty());

  // Broken UTF-8 (a lone continuation byte, an overlong slash, a surrogate) and control bytes.
  text(
      "a\x80"
      "b\xC0\xAF"
      "c\xED\xA0\x80"
      "d\x1B\n");
  Frame();
  // Each bad byte becomes its own U+FFFD, written EF BF BD: one for 80, two for C0 AF, three for
  // ED A0 80. Escape and newline vanish without a replacement. The literals are split because a
  // hex escape would also swallow a following b, c or d.
  EXPECT_EQ(input().textThisFrame(),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD"
            "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "d");
  // Six bad bytes in one text still give a single warning.
  EXPECT_EQ(WarningsContaining("invalid UTF-8"), 1);

  // A flood of text is cut at a character boundary.
  std::string many;
  // Each character has two bytes, so this is twice the limit.
  for (std::size_t i = 0; i < engine::kMaxTextPerFrame; ++i) many += "\xC3\xA9";
  // The single byte in front puts every later character at an odd offset. With a limit of 8, for
  // example, 'x' and three characters fit, which makes 7 bytes, and an even size would mean that a
  // character was cut in half.
  text("x");
  text(many);
  Frame();
  EXPECT_LE(input().textThisFrame().size(), engine::kMaxTextPerFrame);
  EXPECT_EQ(input().textThisFrame().size() % 2, 1u) << "'x' plus whole two-byte characters";
  EXPECT_EQ(WarningsContaining("bytes of text"), 1);
}

TEST_F(InputTest, GamepadsComeAndGoWithTheirButtons) {
  Pad(Type::GamepadAdded, 4);
  Pad(Type::GamepadAdded, 9);
  Pad(Type::GamepadAdded, 4);  // announced twice
  // Works in the same frame as the pad's arrival because events apply in order and the pad was
  // added first.
  Button(Type::GamepadButtonDown, 9, GamepadButton::Start);
  Frame();
  // The second announcement of pad 4 neither lists it twice nor moves it.
  EXPECT_EQ(std::vector<int>(input().gamepads().begin(), input().gamepads().end()), (std::vector<int>{4, 9}));
  EXPECT_TRUE(input().GetButtonDown(9, GamepadButton::Start));
  EXPECT_TRUE(input().GetButton(9, GamepadButton::Start));
  EXPECT_FALSE(input().GetButton(4, GamepadButton::Start));
  Frame();
  EXPECT_FALSE(input().GetButtonDown(9, GamepadButton::Start));
  EXPECT_TRUE(input().GetButton(9, GamepadButton::Start));

  Pad(Type::GamepadRemoved, 9);
  // Start was never released on pad 9; removing the pad is what ends it.
  Frame();
  EXPECT_EQ(std::vector<int>(input().gamepads().begin(), input().gamepads().end()), (std::vector<int>{4}));
  EXPECT_FALSE(input().GetButton(9, GamepadButton::Start)) << "a removed pad reads as nothing";

  // Plugged back in: a fresh pad, nothing held from before.
  Pad(Type::GamepadAdded, 9);
  Frame();
  EXPECT_FALSE(input().GetButton(9, GamepadButton::Start));

  // Both events name a pad that was never added. They are dropped and share one warning, and
  // reading its axis gives 0.
  Button(Type::GamepadButtonDown, 42, GamepadButton::South);
  Axis(42, GamepadAxis::LeftX, 1);
  Frame();
  EXPECT_EQ(WarningsContaining("gamepad 42 that is not connected"), 1);
  EXPECT_EQ(input().GetAxis(42, GamepadAxis::LeftX), 0.0f);
}

// The dead zone works on the length of the stick's vector, not on each axis. The length is
// rescaled so that it starts at 0 on the edge and reaches 1 at full push, while the direction is
// kept.
TEST_F(InputTest, SticksHaveARadialDeadZoneAndTriggersStartAtIt) {
  Pad(Type::GamepadAdded, 1);
  Frame();
  struct Case {
    Vec2 raw;
    Vec2 expected;
  };
  const float dz = engine::kGamepadDeadZone;
  // With a dead zone of 0.12 this is 0.38 / 0.88 / 0.5 = 0.864. Both half pushes, (0.5, 0) and
  // (0.3, 0.4), have length 0.5, so the same scale serves both and the second gives about (0.259,
  // 0.345).
  const float half = (0.5f - dz) / (1 - dz) / 0.5f;  // scale of a half-pushed stick
  const Case cases[] = {
      {{0.08f, 0.08f}, {0, 0}},  // resting slightly off-centre on both axes
      {{dz, 0}, {0, 0}},         // exactly at the edge
      {{1, 0}, {1, 0}},          // full still reaches 1
      {{0.5f, 0}, {0.5f * half, 0}},
      {{0.3f, 0.4f}, {0.3f * half, 0.4f * half}},  // direction kept on a diagonal
      {{-1, -1}, {-0.70710678f, -0.70710678f}},    // a square gate's corner is clamped to length 1
      {{5, 0}, {1, 0}},                            // out-of-range values clamp
  };
  for (const Case& c : cases) {
    // Both axes are sent each time, even when zero, because an axis keeps its last value and the
    // previous case would otherwise leak into this one.
    Axis(1, GamepadAxis::RightX, c.raw.x);
    Axis(1, GamepadAxis::RightY, c.raw.y);
    Frame();
    EXPECT_NEAR(input().GetAxis(1, GamepadAxis::RightX), c.expected.x, 1e-5f) << c.raw.ToString();
    EXPECT_NEAR(input().GetAxis(1, GamepadAxis::RightY), c.expected.y, 1e-5f) << c.raw.ToString();
  }
  EXPECT_EQ(input().GetAxis(1, GamepadAxis::LeftX), 0.0f) << "the sticks are separate";

  Axis(1, GamepadAxis::LeftTrigger, dz / 2);
  Axis(1, GamepadAxis::RightTrigger, -1);  // triggers never go negative
  Frame();
  EXPECT_EQ(input().GetAxis(1, GamepadAxis::LeftTrigger), 0.0f);
  EXPECT_EQ(input().GetAxis(1, GamepadAxis::RightTrigger), 0.0f);
  Axis(1, GamepadAxis::LeftTrigger, 1);
  // The NaN is dropped with a warning and the axis keeps reading 0; the trigger event of the same
  // frame is unaffected.
  Axis(1, GamepadAxis::LeftX, std::numeric_limits<float>::quiet_NaN());
  Frame();
  EXPECT_EQ(input().GetAxis(1, GamepadAxis::LeftTrigger), 1.0f);
  EXPECT_EQ(input().GetAxis(1, GamepadAxis::LeftX), 0.0f);
  EXPECT_EQ(WarningsContaining("NaN or infinite axis"), 1);
}

}  // namespace
}  // namespace input_test
