// SdlInput: SDL events filled in by hand (no window needed) turned into InputEvents: the y flip,
// high-DPI scaling, synthetic events, keys, text, wheel, pads and focus loss.
#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "engine/core/Engine.h"

#include "InputFixture.h"
#include "engine/platform/SdlInput.h"

namespace input_test {
namespace {

using engine::SdlInput;

// Hand-made SDL_Event values go through SdlInput, and the tests check the InputEvents that come
// out. Most tests call the fixture's Translate, which hands the events back for inspection; a few
// use Feed and then Frame, so that the result shows up in input().pointers(). The fixture's
// SdlInput remembers fingers between calls, so the order of events within a test matters. The
// controller test works on an SdlInput of its own, because its lifetime has to end before SDL's
// controller subsystem is shut down.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

// x and y are fractions of the window from 0 to 1, with y pointing down as SDL reports them.
// Finger ids count per touch device, so calls that leave `touch` at its default talk about the
// same device.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Only the scancode is filled in and the keycode stays zero, so the expected keys must follow from
// the physical key. A non-zero `repeat` marks the auto-repeat of a held key.
SDL_Event KeyboardKey(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

class SdlInputTest : public InputTest {
 protected:
  // Reads both sizes at the time of the call, so a test that changes `drawable` first affects
  // every later translation.
  std::vector<InputEvent> Translate(const SDL_Event& e) { return sdl.Translate(e, window, drawable); }

  SdlInput sdl;
  Vec2 window{800, 600};    // points
  Vec2 drawable{800, 600};  // pixels
};

TEST(SdlEventTime, StampsMoveOntoTheEngineClock) {
  struct Case {
    std::uint32_t stamp, ticksNow;
    double engineNow, expected;
  };
  // The age is ticksNow - stamp in milliseconds, taken off the engine's time: 10000 - 9800 = 200
  // ms gives 3.0 - 0.2 = 2.8. A stamp of 10050 would wrap to a huge age in unsigned arithmetic, so
  // it has to count as "now". A stamp of 5000 gives 3.0 - 5.0 = -2.0, which is held at 0.
  const Case cases[] = {
      {9800, 10000, 3.0, 2.8},   // 200 ms old
      {10000, 10000, 3.0, 3.0},  // this very moment
      {0, 10000, 3.0, 3.0},      // no stamp
      {10050, 10000, 3.0, 3.0},  // from the future (clock read before the event arrived)
      {1000, 10000, 3.0, 3.0},   // 9 s old: a stall, not a real age
      {5000, 10000, 3.0, 0.0},   // older than the engine: never negative
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(SdlInput::EventTime(c.stamp, c.ticksNow, c.engineNow), c.expected)
        << "stamp " << c.stamp << " at " << c.ticksNow;
}

TEST_F(SdlInputTest, EventsCarryTheirOwnTimeStamps) {
  Frame(120);                                  // two seconds on the engine's clock
  while (SDL_GetTicks() < 300) SDL_Delay(10);  // SDL's counter starts at its first use
  // The wait above leaves at least 300 here, so now - 250 neither wraps below zero nor becomes 0,
  // which would mean "no stamp".
  const std::uint32_t now = SDL_GetTicks();
  SDL_Event early = MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
  early.common.timestamp = now - 250;
  SDL_Event late = MouseButton(SDL_MOUSEBUTTONUP, 10, 10);
  late.common.timestamp = now - 50;
  const double engineNow = engine::Engine::Current().RealtimeNow();
  auto down = Translate(early), up = Translate(late);
  ASSERT_EQ(down.size(), 1u);
  ASSERT_EQ(up.size(), 1u);
  // SDL_GetTicks may have moved on by a millisecond or two between the reads.
  EXPECT_NEAR(down[0].time, engineNow - 0.25, 0.02);
  // The ages are 250 and 50 ms, so the events lie 200 ms apart. The offset between the two clocks
  // cancels out in the difference, which allows a tighter margin than above.
  EXPECT_NEAR(up[0].time - down[0].time, 0.2, 0.005);

  // The same press through the whole path: pressTime must be the event's own time. The time of the
  // frame that handled it would be about 0.25 s off, far outside the margin.
  sdl.Feed(early, window, drawable);
  Frame();
  EXPECT_NEAR(input().pointers().front().pressTime, down[0].time, 0.02);
}

TEST_F(SdlInputTest, MouseIsFlippedAndScaledToPixelCentres) {
  struct Case {
    Vec2 window, drawable;
    int x, y;
    Vec2 expected;
  };
  // x is (x + 0.5) * scale and y is the drawable height minus (y + 0.5) * scale. In the last case
  // the scale is 1.5: 10.5 * 1.5 = 15.75, and 750 - 20.5 * 1.5 = 719.25.
  const Case cases[] = {
      {{800, 600}, {800, 600}, 0, 0, {0.5f, 599.5f}},      // top-left pixel
      {{800, 600}, {800, 600}, 799, 599, {799.5f, 0.5f}},  // bottom-right pixel
      {{800, 600}, {1600, 1200}, 0, 0, {1, 1199}},         // high DPI: 2 pixels per point
      {{800, 600}, {1600, 1200}, 400, 300, {801, 599}},
      {{1000, 500}, {1500, 750}, 10, 20, {15.75f, 719.25f}},  // 1.5 pixels per point
  };
  for (const Case& c : cases) {
    auto events = sdl.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y), c.window, c.drawable);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Type::PointerDown);
    EXPECT_EQ(events[0].kind, PointerKind::Mouse);
    EXPECT_EQ(events[0].position, c.expected) << c.x << "," << c.y << " in " << c.window.ToString();
  }
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 100;
  auto moved = Translate(motion);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].type, Type::PointerMove);
  // Motion takes the same half-pixel offset and flip as a press: 600 - 100.5 = 499.5.
  EXPECT_EQ(moved[0].position, Vec2(100.5f, 499.5f));

  EXPECT_TRUE(Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)).empty())
      << "left button only";
  EXPECT_EQ(Translate(MouseButton(SDL_MOUSEBUTTONUP, 1, 1))[0].type, Type::PointerUp);
}

TEST_F(SdlInputTest, FingersAreNormalisedToDrawablePixelsWithStableSourceIds) {
  // Differs from the window size on purpose: scaling a finger by the window would give half the
  // expected coordinates.
  drawable = {1600, 1200};
  auto down = Translate(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
  auto other = Translate(Finger(SDL_FINGERDOWN, 78, 1.0f, 1.0f));
  auto move = Translate(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
  auto up = Translate(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  ASSERT_TRUE(down.size() == 1 && other.size() == 1 && move.size() == 1 && up.size() == 1);
  EXPECT_EQ(down[0].kind, PointerKind::Touch);
  // 0.25 * 1600 = 400 and (1 - 0.25) * 1200 = 900. Fingers get no half-pixel offset, so the corner
  // at 1.0, 1.0 lands exactly on (1600, 0).
  EXPECT_EQ(down[0].position, Vec2(400, 900));
  EXPECT_EQ(other[0].position, Vec2(1600, 0));
  EXPECT_EQ(move[0].pointerId, down[0].pointerId);
  EXPECT_EQ(up[0].pointerId, down[0].pointerId);
  EXPECT_NE(other[0].pointerId, down[0].pointerId);
  EXPECT_EQ(up[0].type, Type::PointerUp);
  // The up above ended finger 77's source, so this down must be given a fresh id although SDL
  // reuses the finger id.
  auto again = Translate(Finger(SDL_FINGERDOWN, 77, 0, 0));
  EXPECT_NE(again[0].pointerId, down[0].pointerId) << "a new touch of the same finger is a new source";

  // The same finger id on another touch device is another finger.
  auto otherDevice = Translate(Finger(SDL_FINGERDOWN, 78, 0, 0, 2));
  // Finger 78 of the first device is still down, so a lookup by finger id alone would wrongly
  // return its source.
  EXPECT_NE(otherDevice[0].pointerId, other[0].pointerId);
}

TEST_F(SdlInputTest, SyntheticEventsAreIgnoredSoOneFingerIsOnePointer) {
  // SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID, and touches it makes from
  // the mouse with SDL_MOUSE_TOUCHID. Both directions have to be dropped.
  EXPECT_TRUE(Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_TRUE(Translate(motion).empty());
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.which = SDL_TOUCH_MOUSEID;
  EXPECT_TRUE(Translate(wheel).empty());
  EXPECT_TRUE(Translate(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)).empty());

  // End to end: a finger with its synthetic mouse twin gives exactly one pointer.
  sdl.Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), window, drawable);
  sdl.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 400, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), window, drawable);
  Frame();
  ASSERT_EQ(input().pointers().size(), 1u);
  EXPECT_EQ(input().pointers()[0].kind, PointerKind::Touch);
  EXPECT_EQ(input().pointers()[0].id, 0);
  // The position also tells which event won: the finger gives exactly (400, 300), while the mouse
  // twin would have given (400.5, 299.5).
  EXPECT_EQ(input().pointers()[0].position, Vec2(400, 300));
}

TEST_F(SdlInputTest, KeysTextAndWheel) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  // Covers the ends of the letter, digit and function key runs. Digit0 matters on its own because
  // SDL numbers the 0 key after 9, not before 1.
  const Case keys[] = {
      {SDL_SCANCODE_A, Key::A},
      {SDL_SCANCODE_Z, Key::Z},
      {SDL_SCANCODE_1, Key::Digit1},
      {SDL_SCANCODE_9, Key::Digit9},
      {SDL_SCANCODE_0, Key::Digit0},
      {SDL_SCANCODE_F1, Key::F1},
      {SDL_SCANCODE_F12, Key::F12},
      {SDL_SCANCODE_UP, Key::Up},
      {SDL_SCANCODE_RETURN, Key::Enter},
      {SDL_SCANCODE_KP_ENTER, Key::Enter},
      {SDL_SCANCODE_GRAVE, Key::BackQuote},
      {SDL_SCANCODE_RALT, Key::RightAlt},
      {SDL_SCANCODE_F13, Key::Unknown},
      {SDL_SCANCODE_KP_5, Key::Unknown},
  };
  for (const Case& c : keys)
    EXPECT_EQ(SdlInput::KeyFromScancode(c.code), c.key) << SDL_GetScancodeName(c.code);

  auto down = Translate(KeyboardKey(SDL_KEYDOWN, SDL_SCANCODE_W));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].type, Type::KeyDown);
  EXPECT_EQ(down[0].key, Key::W);
  EXPECT_TRUE(Translate(KeyboardKey(SDL_KEYDOWN, SDL_SCANCODE_W, 1)).empty()) << "repeats are not sent";
  // A key without a mapping yields no event at all, rather than a KeyDown carrying Key::Unknown.
  EXPECT_TRUE(Translate(KeyboardKey(SDL_KEYDOWN, SDL_SCANCODE_F13)).empty());
  EXPECT_EQ(Translate(KeyboardKey(SDL_KEYUP, SDL_SCANCODE_W))[0].type, Type::KeyUp);

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::memset(text.text.text, 'q', sizeof text.text.text);  // not terminated: must not read past it
  auto typed = Translate(text);
  ASSERT_EQ(typed.size(), 1u);
  // Without a terminator the whole array is the text, so its length is bounded by the array size.
  EXPECT_EQ(typed[0].text, std::string(sizeof text.text.text, 'q'));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // The whole-number x and y stay zero, so the expected value can only come from the precise
  // fields.
  wheel.wheel.preciseX = 0.5f;
  wheel.wheel.preciseY = 2;
  EXPECT_EQ(Translate(wheel)[0].wheel, Vec2(0.5f, 2));
  // SDL reports flipped wheels with the opposite sign, so both components are negated: (0.5, 2)
  // becomes (-0.5, -2).
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(Translate(wheel)[0].wheel, Vec2(-0.5f, -2)) << "natural scrolling still scrolls up for y > 0";
}

TEST_F(SdlInputTest, PadAxesAndButtonsAndFocusLoss) {
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.which = 12;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  axis.caxis.value = -32768;  // pushed up, in SDL's y-down terms
  auto up = Translate(axis);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].gamepad, 12);
  EXPECT_EQ(up[0].axis, GamepadAxis::LeftY);
  // LeftY is turned to y-up, so SDL's lowest value becomes +1. The comparison is exact: dividing
  // 32768 by 32767 without a clamp would overshoot 1.
  EXPECT_EQ(up[0].value, 1.0f);
  axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  axis.caxis.value = 32767;
  // The positive end stops at 32767, one short of the negative end, and must still reach exactly
  // 1. Dividing by 32768 would fall just below it. Triggers keep their sign.
  EXPECT_EQ(Translate(axis)[0].value, 1.0f);
  EXPECT_EQ(Translate(axis)[0].axis, GamepadAxis::RightTrigger);

  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.which = 12;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  auto pressed = Translate(button);
  ASSERT_EQ(pressed.size(), 1u);
  // SDL names face buttons by the Xbox layout, where Y is the top one; the engine names them by
  // position.
  EXPECT_EQ(pressed[0].button, GamepadButton::North);
  button.cbutton.button = SDL_CONTROLLER_BUTTON_GUIDE;
  EXPECT_TRUE(Translate(button).empty());

  // A finger down when focus goes: the window sends ReleaseAll and forgets the finger, so its
  // late up (if any) is reported as unknown rather than matched to a new touch.
  sdl.Feed(Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f), window, drawable);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  auto lost = Translate(focus);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].type, Type::ReleaseAll);
  // Translate only returned the event, so it is injected by hand to join the finger's down that
  // Feed supplied before the next Frame.
  for (auto& e : lost) input().Inject(e);
  Frame();
  ASSERT_EQ(input().pointers().size(), 1u);
  // Down and release fall into the same frame, yet the pointer is still listed for it, marked as
  // cancelled.
  EXPECT_TRUE(input().pointers()[0].cancelled);
}

TEST_F(SdlInputTest, BadSizesDropPointerEventsWithALogLine) {
  EXPECT_TRUE(sdl.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), {0, 0}, {0, 0}).empty());
  // Only the drawable is bad here; a valid window size does not rescue the event, because the
  // position is scaled to drawable pixels.
  EXPECT_TRUE(sdl.Translate(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), {800, 600}, {NAN, 600}).empty());
  // Two events were dropped above, but they share a single warning.
  EXPECT_EQ(WarningsContaining("SDL_GL_GetDrawableSize"), 1) << "one line, rate-limited";
  EXPECT_FALSE(Translate(KeyboardKey(SDL_KEYDOWN, SDL_SCANCODE_A)).empty()) << "keys need no size";
}

TEST_F(SdlInputTest, ControllersAreOpenedOnArrivalAndClosedOnRemoval) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
  if (device < 0) {
    // Balances the successful init above, since SDL counts subsystem initialisations.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    GTEST_SKIP() << "no virtual joysticks here: " << SDL_GetError();
  }
  {
    // The enclosing block destroys `pads` before the virtual device is detached and the subsystem
    // quits.
    SdlInput pads;
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // For an arrival `which` is a device index, but for a removal it is the joystick's instance
    // id. The removal below therefore takes its id from the GamepadAdded event instead of
    // `device`.
    added.cdevice.which = device;
    auto first = pads.Translate(added, window, drawable);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].type, Type::GamepadAdded);
    EXPECT_TRUE(pads.Translate(added, window, drawable).empty()) << "announced twice, opened once";
    EXPECT_EQ(pads.openControllers(), 1);

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = first[0].gamepad;
    auto gone = pads.Translate(removed, window, drawable);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].type, Type::GamepadRemoved);
    EXPECT_EQ(gone[0].gamepad, first[0].gamepad);
    EXPECT_EQ(pads.openControllers(), 0);

    SDL_Event bogus{};
    bogus.type = SDL_CONTROLLERDEVICEADDED;
    // No device has this index, so opening fails: one warning, and no GamepadAdded for a pad that
    // cannot be read.
    bogus.cdevice.which = 999;
    EXPECT_TRUE(pads.Translate(bogus, window, drawable).empty());
    EXPECT_EQ(WarningsContaining("could not open"), 1);
  }
  SDL_JoystickDetachVirtual(device);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace input_test
