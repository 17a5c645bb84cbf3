/*
 * Translates one SDL event at a time into at most one engine event, stamped with engine time.
 * Translate filters out synthetic and unmapped input, converts coordinates and axis values, and
 * uses two tables that outlive the call: fingers now down, and controllers this object holds open.
 * Feed passes the result on to the shared Input. Events must arrive in SDL's order, because a
 * finger's down, moves and up are tied together only through the finger table.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/InputTime.h"

namespace engine {
namespace {

// These values index the limits in m_log, which is built for two kinds; a third one needs a larger
// count there, or it would be clamped and share the last kind's limit.
enum Problem : int { kBadSize, kControllerOpen };

// The comparisons alone would let infinity through. A zero width or height must fail too, because
// mouse scaling divides by the window size.
bool ValidSize(Vec2 size) {
  return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 && size.y > 0;
}

// The raw range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1, which
// the clamp brings back to -1.
float AxisValue(Sint16 raw) {
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// On false, axis is left unset, so the caller must not read it. negate is set for the stick y axes
// alone, as SDL counts down as positive there.
bool MapAxis(Uint8 sdlAxis, GamepadAxis& axis, bool& negate) {
  negate = false;
  switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      axis = GamepadAxis::LeftX;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      axis = GamepadAxis::LeftY;
      negate = true;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      axis = GamepadAxis::RightX;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      axis = GamepadAxis::RightY;
      negate = true;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      axis = GamepadAxis::LeftTrigger;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      axis = GamepadAxis::RightTrigger;
      return true;
    default:
      return false;
  }
}

// The lettered face buttons are renamed by their place on the pad, so A, the lowest, is South. On
// false, button is left unset.
bool MapButton(Uint8 sdlButton, GamepadButton& button) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
      button = GamepadButton::South;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      button = GamepadButton::East;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      button = GamepadButton::West;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      button = GamepadButton::North;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      button = GamepadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      button = GamepadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      button = GamepadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      button = GamepadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      button = GamepadButton::LeftStick;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      button = GamepadButton::RightStick;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      button = GamepadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      button = GamepadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      button = GamepadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      button = GamepadButton::DpadRight;
      return true;
    default:
      return false;  // guide, paddles, touchpad: nothing here uses them
  }
}

}  // namespace

SdlInput::SdlInput() = default;

// Each table entry stands for one successful open, so one close per entry balances them.
SdlInput::~SdlInput() {
  for (const Controller& c : m_controllers) SDL_GameControllerClose(c.pad);
}

// Scancodes name physical key positions, so the result does not depend on the keyboard layout. The
// range tests rely on letters, digits 1 to 9 and F1 to F12 being consecutive in both enumerations:
// the scancode for D is 3 past A, giving Key::A + 3, which is Key::D.
Key SdlInput::KeyFromScancode(int scancode) {
  auto offset = [](Key first, int delta) { return static_cast<Key>(static_cast<int>(first) + delta); };
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return offset(Key::A, scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return offset(Key::Digit1, scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return offset(Key::F1, scancode - SDL_SCANCODE_F1);
  switch (scancode) {
    // SDL places 0 after 9, while Key has Digit0 before Digit1, so this digit cannot join the
    // range above.
    case SDL_SCANCODE_0:
      return Key::Digit0;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_HOME:
      return Key::Home;
    case SDL_SCANCODE_END:
      return Key::End;
    case SDL_SCANCODE_GRAVE:
      return Key::BackQuote;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    default:
      return Key::Unknown;
  }
}

// Gives a finger one pointer id from its down to its up. The lookup needs both numbers, as two
// touch devices may use the same finger id.
int SdlInput::SourceFor(std::int64_t touch, std::int64_t finger, bool down, bool up) {
  auto it = std::find_if(m_fingers.begin(), m_fingers.end(),
                         [&](const Finger& f) { return f.touch == touch && f.finger == finger; });
  if (it != m_fingers.end()) {
    // Copied out first, because erasing the entry invalidates the iterator.
    int source = it->source;
    if (up) m_fingers.erase(it);
    return source;  // a second down for the same finger: Input reports it
  }
  int source = m_nextSource;
  // Going back to 1 after the largest value avoids signed overflow and keeps ids positive.
  m_nextSource = m_nextSource == INT32_MAX ? 1 : m_nextSource + 1;
  // Input refuses pointers past its limit, so remembering more fingers would only leak.
  if (down && m_fingers.size() < static_cast<std::size_t>(kMaxPointers))
    m_fingers.push_back({touch, finger, source});
  return source;  // a move or up for a finger never seen down: a fresh id, which Input reports
}

// Takes SDL's device index, which can change as pads come and go, and stores the lasting instance
// id that later events carry.
void SdlInput::OpenController(int deviceIndex, std::vector<InputEvent>& out) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    m_log.Warn(kControllerOpen, InputTime::FrameStart(),
               "input: a game controller was plugged in but SDL could not open it ({}); it is ignored. Check "
               "its mapping (SDL_GAMECONTROLLERCONFIG) or reconnect it.",
               SDL_GetError());
    return;
  }
  int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // A pad can be announced more than once; it keeps its single table entry and produces no second
  // GamepadAdded.
  if (std::any_of(m_controllers.begin(), m_controllers.end(),
                  [&](const Controller& c) { return c.instance == instance; })) {
    SDL_GameControllerClose(pad);  // SDL counts opens; this one balances the repeated announcement
    return;
  }
  m_controllers.push_back({instance, pad});
  InputEvent e;
  e.type = InputEvent::Type::GamepadAdded;
  e.gamepad = instance;
  out.push_back(e);
}

void SdlInput::CloseController(int instance, std::vector<InputEvent>& out) {
  auto it = std::find_if(m_controllers.begin(), m_controllers.end(),
                         [&](const Controller& c) { return c.instance == instance; });
  // A pad that failed to open, or is already closed, has no entry, so no GamepadRemoved goes out
  // for a pad that was never added.
  if (it == m_controllers.end()) return;
  SDL_GameControllerClose(it->pad);
  m_controllers.erase(it);
  InputEvent e;
  e.type = InputEvent::Type::GamepadRemoved;
  e.gamepad = instance;
  out.push_back(e);
}

double SdlInput::EventTime(std::uint32_t stamp, std::uint32_t ticksNow, double engineNow) {
  constexpr std::uint32_t kOldestMs = 5000;
  // The future test must come before the subtraction: the values are unsigned, so 10 - 20 would
  // wrap to over four billion. An age of exactly 5000 ms is still accepted.
  if (stamp == 0 || stamp > ticksNow || ticksNow - stamp > kOldestMs) return engineNow;
  // With a stamp of 900, ticks at 1000 and the engine at 2.0 s, the event is 0.1 s old and gets
  // 1.9. The floor at 0 covers events that were queued before the engine's clock began.
  return std::max(0.0, engineNow - (ticksNow - stamp) / 1000.0);
}

std::vector<InputEvent> SdlInput::Translate(const SDL_Event& event, Vec2 windowSize, Vec2 drawableSize) {
  std::vector<InputEvent> out;
  using T = InputEvent::Type;
  const double time = EventTime(event.common.timestamp, SDL_GetTicks(), InputTime::Now());

  // Called after the checks for synthetic events and other buttons, so that input which would be
  // ignored anyway does not log a size problem.
  auto sizesOk = [&] {
    if (ValidSize(windowSize) && ValidSize(drawableSize)) return true;
    m_log.Warn(
        kBadSize, InputTime::FrameStart(),
        "input: pointer event dropped: window size ({:.2f}, {:.2f}) points, drawable size ({:.2f}, "
        "{:.2f}) pixels. Pass SDL_GetWindowSize and SDL_GL_GetDrawableSize (both positive) to SdlInput.",
        windowSize.x, windowSize.y, drawableSize.x, drawableSize.y);
    return false;
  };
  // SDL's mouse coordinates are whole points from the top-left; ours are pixels from the lower-left.
  auto mousePixels = [&](int x, int y) {
    // Call this only once sizesOk has passed, since it divides by the window size. For an 800 x
    // 600 window with a 1600 x 1200 drawable, the scale is 2 and point (0, 0) becomes pixel (1,
    // 1199).
    float sx = drawableSize.x / windowSize.x, sy = drawableSize.y / windowSize.y;
    return Vec2{(static_cast<float>(x) + 0.5f) * sx, drawableSize.y - (static_cast<float>(y) + 0.5f) * sy};
  };
  auto pointer = [&](T type, PointerKind kind, int id, Vec2 position) {
    InputEvent e;
    e.type = type;
    e.kind = kind;
    e.pointerId = id;
    e.position = position;
    out.push_back(e);
  };

  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !sizesOk()) break;
      pointer(T::PointerMove, PointerKind::Mouse, kMousePointerId,
              mousePixels(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !sizesOk())
        break;
      pointer(event.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp, PointerKind::Mouse,
              kMousePointerId, mousePixels(event.button.x, event.button.y));
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // SDL marks a wheel whose values are reversed by the system's scroll setting; multiplying by
      // -1 turns them back, so one sign convention reaches Input.
      float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputEvent e;
      e.type = T::MouseWheel;
      // The precise fields keep the fractions of a notch that smooth wheels and touchpads report.
      e.wheel = Vec2{event.wheel.preciseX, event.wheel.preciseY} * flip;
      out.push_back(e);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      bool down = event.type == SDL_FINGERDOWN, up = event.type == SDL_FINGERUP;
      // A down dropped here is not entered in the table either, so the table never holds a finger
      // whose down was withheld from Input.
      if (!sizesOk()) {
        // Keep the finger table right even when the position cannot be used.
        if (up) SourceFor(event.tfinger.touchId, event.tfinger.fingerId, false, true);
        break;
      }
      int source = SourceFor(event.tfinger.touchId, event.tfinger.fingerId, down, up);
      // Finger coordinates are already fractions of the window, so no point-to-pixel scale is
      // needed: (0.5, 0.25) on an 800 x 1000 drawable becomes (400, 750).
      Vec2 position{event.tfinger.x * drawableSize.x, drawableSize.y - event.tfinger.y * drawableSize.y};
      pointer(down ? T::PointerDown
              : up ? T::PointerUp
                   : T::PointerMove,
              PointerKind::Touch, source, position);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Holding a key makes the system send further downs; dropping them leaves one KeyDown per
      // press.
      if (event.key.repeat) break;
      Key key = KeyFromScancode(event.key.keysym.scancode);
      if (key == Key::Unknown) break;
      InputEvent e;
      e.type = event.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
      e.key = key;
      out.push_back(e);
      break;
    }
    case SDL_TEXTINPUT: {
      InputEvent e;
      e.type = T::Text;
      // The length search is bounded by the size of SDL's fixed array, so it cannot run past the
      // end even if no terminator is found.
      e.text.assign(event.text.text, strnlen(event.text.text, sizeof event.text.text));
      if (!e.text.empty()) out.push_back(std::move(e));
      break;
    }
    // For this event "which" is a device index, whereas for the removal below it is an instance
    // id; the two must not be swapped.
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(event.cdevice.which, out);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(event.cdevice.which, out);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      GamepadAxis axis;
      bool negate;
      if (!MapAxis(event.caxis.axis, axis, negate)) break;
      InputEvent e;
      e.type = T::GamepadAxisMoved;
      // This is the instance id, the same number GamepadAdded announced for the pad.
      e.gamepad = event.caxis.which;
      e.axis = axis;
      e.value = negate ? -AxisValue(event.caxis.value) : AxisValue(event.caxis.value);
      // Triggers rest at 0 and have no negative side, so a reading below zero is raised to 0.
      if (axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger)
        e.value = std::max(e.value, 0.0f);
      out.push_back(e);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamepadButton button;
      if (!MapButton(event.cbutton.button, button)) break;
      InputEvent e;
      e.type = event.type == SDL_CONTROLLERBUTTONDOWN ? T::GamepadButtonDown : T::GamepadButtonUp;
      e.gamepad = event.cbutton.which;
      e.button = button;
      out.push_back(e);
      break;
    }
    case SDL_WINDOWEVENT:
      // The finger table and Input must be reset together. If old entries stayed, a finger id that
      // SDL reuses later would be taken for a repeated down and get its old pointer id.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Ups that happen while another window has focus never reach us.
        m_fingers.clear();
        InputEvent e;
        e.type = T::ReleaseAll;
        out.push_back(e);
      }
      break;
    default:
      break;
  }
  // Stamped here in one place, so events made by the controller helpers, which do not know the
  // time, are covered too.
  for (InputEvent& e : out) e.time = time;
  return out;
}

void SdlInput::Feed(const SDL_Event& event, Vec2 windowSize, Vec2 drawableSize) {
  Input& input = Input::Instance();
  // The loop keeps the returned vector alive until it ends, so each event can be moved out of it
  // rather than copied.
  for (InputEvent& e : Translate(event, windowSize, drawableSize)) input.Inject(std::move(e));
}

}  // namespace engine
