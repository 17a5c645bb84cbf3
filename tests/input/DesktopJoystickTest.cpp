// The desktop path: keys held down press a virtual pointer at the centre of the touch area's
// screen rectangle and drag it to centre + direction × radius, through engine::Input and the event
// system like a finger, so the stored joystick follows the keys.
#include <gtest/gtest.h>

#include <array>

#include "JoystickFixture.h"
#include "engine/platform/DesktopJoystick.h"
#include "input/TwoAxisGestureDetection.h"

namespace input_test {
namespace {

using engine::InputEvent;
using engine::Key;
using ZelvoGames::Internal::VirtualInput::TwoAxisGestureDetection;

class DesktopPath : public JoystickTest {
 protected:
  // The lower half of the screen: (0, 0)–(800, 300), centre (400, 150) = local (0, 0).
  void SetUp() override {
    area = &AddArea(
        [](TwoAxisGestureDetection& d) {
          d.floating = true;
          d.autoReset = true;
        },
        {0, 0}, {1, 0.5f});
    std::array<engine::Vec3, 4> c = engine::RectTransform::Of(area->node())->worldCorners();
    desktop.SetArea({c[0].x, c[0].y}, {c[2].x - c[0].x, c[2].y - c[0].y});
    desktop.SetRadius(100);  // pixels; canvas units are pixels here, so it matches the radius
  }
  void KeyEvent(InputEvent::Type type, engine::Key key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    engine::Input::Instance().Inject(e);
  }

  TwoAxisGestureDetection* area = nullptr;
  engine::DesktopJoystick desktop;
};

TEST_F(DesktopPath, HeldKeysSteerTheStoredJoystickAndLettingGoReleasesIt) {
  ASSERT_EQ(desktop.areaCentre(), (Vec2{400, 150}));
  KeyEvent(InputEvent::Type::KeyDown, Key::W);
  t.Step();  // the virtual press, at the centre
  EXPECT_TRUE(Stored().active);
  EXPECT_TRUE(Near(Stored().joystick, {0, 0}));
  t.Step();  // dragged to centre + (0, 1) × 100
  EXPECT_TRUE(Near(Stored().joystick, {0, 1})) << Stored().joystick.ToString();
  KeyEvent(InputEvent::Type::KeyDown, Key::Right);
  t.Step();
  EXPECT_TRUE(Near(Stored().joystick, {0.70710678f, 0.70710678f})) << Stored().joystick.ToString();
  KeyEvent(InputEvent::Type::KeyUp, Key::W);
  t.Step();
  EXPECT_TRUE(Near(Stored().joystick, {1, 0})) << Stored().joystick.ToString();
  KeyEvent(InputEvent::Type::KeyUp, Key::Right);
  t.Step();
  EXPECT_FALSE(Stored().active);
  EXPECT_TRUE(Near(Stored().joystick, {0, 0}));
}

TEST_F(DesktopPath, AFingerOnTheAreaTakesOverFromTheKeysAndHandsBackWhenItLifts) {
  KeyEvent(InputEvent::Type::KeyDown, Key::S);
  t.Frames(2);
  ASSERT_TRUE(Near(Stored().joystick, {0, -1}));
  // The virtual pointer lets go in the frame the finger lands; the finger steers from there.
  Send(InputEvent::Type::PointerDown, {400 - 50, 150});
  t.Step();
  EXPECT_FALSE(desktop.pointerDown());
  EXPECT_TRUE(Stored().active);
  EXPECT_TRUE(Near(Stored().joystick, {-0.5f, 0})) << Stored().joystick.ToString();
  // The keys press again in the frame the finger lifts, at the centre; the drag follows.
  Send(InputEvent::Type::PointerUp, {400 - 50, 150});
  t.Step();
  EXPECT_TRUE(desktop.pointerDown());
  EXPECT_TRUE(Stored().active);
  EXPECT_TRUE(Near(Stored().joystick, {0, 0})) << Stored().joystick.ToString();
  t.Step();
  EXPECT_TRUE(Near(Stored().joystick, {0, -1})) << Stored().joystick.ToString();
}

}  // namespace
}  // namespace input_test
