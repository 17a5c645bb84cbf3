// DesktopJoystick: keys and a stick drive a virtual pointer over the joystick's touch area the way
// a finger would, and a real pointer on the area takes over.
#include <memory>

#include "InputFixture.h"
#include "engine/platform/DesktopJoystick.h"

namespace input_test {
namespace {

using engine::DesktopJoystick;
// The id a default-constructed joystick presses with; the fixture builds its joystick that way,
// and Virtual() looks for this id.
constexpr int kVirtual = engine::kFirstVirtualPointerId;
const Vec2 kCentre{200, 150};

// Places one joystick for the tests. The base fixture is built first and torn down last, so Input
// is already installed when the joystick is made and still there when it is destroyed.
class DesktopJoystickTest : public InputTest {
 protected:
  DesktopJoystickTest() {
    // The centre of this 400 by 300 area is (200, 150), which is kCentre, and with a radius of 50
    // a full push right ends at (250, 150).
    joystick->SetArea({0, 0}, {400, 300});
    joystick->SetRadius(50);
  }
  // Null when the pointer is absent. The tests look it up again after each frame instead of
  // keeping the result, because a frame can add or remove it.
  const PointerState* Virtual() { return input().FindPointer(kVirtual); }
  void Keys(Type type, std::initializer_list<Key> keys) {
    for (Key k : keys) KeyEvent(type, k);
  }

  // Held by pointer so that a test can destroy the joystick while its keys are still down.
  std::unique_ptr<DesktopJoystick> joystick = std::make_unique<DesktopJoystick>();
};

void ExpectNear(Vec2 got, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(got.x, expected.x, 1e-3f) << what << ": " << got.ToString();
  EXPECT_NEAR(got.y, expected.y, 1e-3f) << what << ": " << got.ToString();
}

// Each case takes four frames: press on the centre, drag to the target, report the release,
// disappear. The last one matters because the next case expects a fresh press.
TEST_F(DesktopJoystickTest, KeyCombinationsPressAtTheCentreThenDragByDirectionTimesRadius) {
  // One over the square root of two, the x and y of a unit diagonal.
  const float d = 0.70710678f;
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Vec2 direction;
  };
  const std::vector<Case> cases = {
      {"W", {Key::W}, {0, 1}},
      {"S", {Key::S}, {0, -1}},
      {"A", {Key::A}, {-1, 0}},
      {"Right", {Key::Right}, {1, 0}},
      {"W+D diagonal is normalised", {Key::W, Key::D}, {d, d}},
      {"Up+Left", {Key::Up, Key::Left}, {-d, d}},
      {"W+Up count once", {Key::W, Key::Up}, {0, 1}},
      {"opposites cancel", {Key::W, Key::S}, {0, 0}},
      {"W+S+D", {Key::W, Key::S, Key::D}, {1, 0}},
  };
  for (const Case& c : cases) {
    // All the keys of a case are queued before the frame, so the joystick sees the whole
    // combination at once. W with S gives direction zero, yet it still presses and holds, because
    // keys are down.
    for (Key k : c.keys) KeyEvent(Type::KeyDown, k);
    Frame();
    ASSERT_NE(Virtual(), nullptr) << c.name;
    EXPECT_TRUE(Virtual()->pressedThisFrame) << c.name;
    EXPECT_EQ(Virtual()->position, kCentre) << c.name << ": the press lands on the centre";
    Frame();
    // The drag comes one frame after the press. For W+D the target is 150 + 0.7071 * 50 = 185.36
    // in y and 235.36 in x.
    ExpectNear(Virtual()->position, kCentre + c.direction * 50, c.name);
    ExpectNear(joystick->direction(), c.direction, c.name);
    EXPECT_TRUE(Virtual()->held) << c.name;

    for (Key k : c.keys) KeyEvent(Type::KeyUp, k);
    Frame();
    // A released pointer can still be found for the one frame that reports its release, so this
    // must not be null yet.
    ASSERT_NE(Virtual(), nullptr) << c.name;
    EXPECT_TRUE(Virtual()->releasedThisFrame) << c.name;
    Frame();
    EXPECT_EQ(Virtual(), nullptr) << c.name;
    EXPECT_FALSE(joystick->pointerDown()) << c.name;
  }
  EXPECT_FALSE(input().primaryHeld()) << "the virtual pointer never taps the world";
}

TEST_F(DesktopJoystickTest, TheLeftStickAndDpadDriveTheSamePointer) {
  Pad(Type::GamepadAdded, 2);
  Axis(2, GamepadAxis::LeftX, 0.05f);  // inside the dead zone: nothing
  Frame();
  EXPECT_EQ(Virtual(), nullptr);

  Axis(2, GamepadAxis::LeftX, 1);
  // Two frames are needed from rest: the first presses on the centre, the second drags to the
  // stick's position.
  Frame();
  Frame();
  ExpectNear(Virtual()->position, kCentre + Vec2(50, 0), "full right");
  Axis(2, GamepadAxis::LeftX, 0);
  Axis(2, GamepadAxis::LeftY, 0.56f);  // (0.56 - 0.12) / 0.88 = 0.5 after the dead zone
  // One frame is enough here, since the pointer is already down and only has to move: 0.5 * 50 =
  // 25 above the centre.
  Frame();
  ExpectNear(Virtual()->position, kCentre + Vec2(0, 25), "half up keeps its magnitude");
  KeyEvent(Type::KeyDown, Key::D);
  Frame();
  // The sum (1, 0.5) has length 1.118, so it is scaled down to about (0.894, 0.447).
  ExpectNear(joystick->direction(), Vec2(1, 0.5f).Normalized(), "keys and stick add, clamped to 1");
  KeyEvent(Type::KeyUp, Key::D);
  Axis(2, GamepadAxis::LeftY, 0);
  // The d-pad goes down in the same frame as the key and the stick let go, so some direction is
  // active throughout. The pointer is dragged straight to the left; a new press would have been on
  // the centre.
  Button(Type::GamepadButtonDown, 2, GamepadButton::DpadLeft);
  Frame();
  ExpectNear(Virtual()->position, kCentre + Vec2(-50, 0), "d-pad left");
  Button(Type::GamepadButtonUp, 2, GamepadButton::DpadLeft);
  Frame();
  EXPECT_TRUE(Virtual()->releasedThisFrame);
}

TEST_F(DesktopJoystickTest, ARealPointerOnTheAreaTakesOver) {
  KeyEvent(Type::KeyDown, Key::W);
  // The first frame presses and the second leaves the pointer simply held.
  Frame(2);
  ASSERT_TRUE(Virtual()->held);

  Touch(Type::PointerDown, 1, {500, 200});  // outside the area: no effect
  Frame();
  EXPECT_TRUE(Virtual()->held);

  // This press is inside the area while W is still down, so the joystick has to give way although
  // its own input has not changed.
  Mouse(Type::PointerDown, {100, 100});
  Frame();
  EXPECT_TRUE(Virtual()->releasedThisFrame) << "released in the frame of the real press";
  // Pointers are listed in press order, and the virtual one went down before both the touch and
  // the mouse.
  EXPECT_EQ(Ids().front(), kVirtual) << "walked in order, the release comes before the real press";
  Frame(3);
  EXPECT_EQ(Virtual(), nullptr) << "stays up while the real pointer is held";

  Mouse(Type::PointerMove, {600, 100});  // dragged out of the area: still the joystick's
  Frame();
  EXPECT_EQ(Virtual(), nullptr);
  // W was never released, so the joystick presses in the same frame that the mouse lets go. The
  // touch still held outside the area does not prevent it.
  Mouse(Type::PointerUp, {600, 100});
  Frame();
  ASSERT_NE(Virtual(), nullptr) << "keys still held: it presses again";
  EXPECT_TRUE(Virtual()->pressedThisFrame);
  EXPECT_EQ(Virtual()->position, kCentre);
}

TEST_F(DesktopJoystickTest, NeverLeavesItsPointerHeld) {
  KeyEvent(Type::KeyDown, Key::A);
  Frame(2);
  // A stays down while the joystick is off, so switching it on again is enough for a new press,
  // without another key event.
  joystick->SetEnabled(false);
  Frame();
  EXPECT_TRUE(Virtual()->releasedThisFrame) << "switched off";
  joystick->SetEnabled(true);
  Frame();
  EXPECT_TRUE(Virtual()->pressedThisFrame);

  // The virtual pointer vanishes here without a release event, so the joystick must not go on
  // believing that it is down.
  input().Reset();  // forgets the key too
  KeyEvent(Type::KeyDown, Key::A);
  Frame();
  EXPECT_TRUE(Virtual()->pressedThisFrame) << "presses again after a reset";

  // The release becomes visible in the next frame. A is still held, but with the joystick gone
  // nothing presses again.
  joystick.reset();
  Frame();
  ASSERT_NE(Virtual(), nullptr);
  EXPECT_TRUE(Virtual()->releasedThisFrame) << "destroyed while down: released";
  Frame();
  EXPECT_EQ(Virtual(), nullptr);
}

TEST_F(DesktopJoystickTest, AreaAndRadiusRefuseNonsense) {
  // A negative width and a NaN corner are both refused with a warning each, and the earlier area
  // stays in force.
  joystick->SetArea({0, 0}, {-5, 10});
  joystick->SetArea({NAN, 0}, {5, 10});
  joystick->SetRadius(NAN);
  EXPECT_EQ(WarningsContaining("not a rectangle"), 2);
  EXPECT_EQ(WarningsContaining("radius"), 1);
  EXPECT_EQ(joystick->areaCentre(), kCentre);
  EXPECT_EQ(joystick->radius(), 50);
  // Zero is not refused like NaN but raised to the smallest radius, 1.
  joystick->SetRadius(0);
  EXPECT_EQ(joystick->radius(), 1);

  // Has its own pointer id and no area. The placed joystick reacts to the same W, which proves
  // that the key arrived and that only the area is lacking.
  DesktopJoystick unplaced(Input::Instance(), kVirtual + 1);
  KeyEvent(Type::KeyDown, Key::W);
  Frame();
  EXPECT_EQ(input().FindPointer(kVirtual + 1), nullptr) << "no area: nothing to press";
  EXPECT_NE(Virtual(), nullptr);
}

}  // namespace
}  // namespace input_test
