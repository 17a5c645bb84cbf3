#pragma once
// Input: the state of every pointer (mouse, touches, virtual pointers), the keyboard and the
// gamepads for the current frame. Every source goes through the same path: SDL events from a
// window (SdlInput), injected events from tests and the autopilot (Inject), and the desktop
// joystick emulation (a virtual pointer). Events are queued as they arrive and applied in arrival
// order at the start of the next frame (BeginFrame, called in the engine's Input phase), so a
// frame sees one consistent state.
//
// Coordinates: pixels of the whole screen, (0, 0) at the lower-left corner, y grows upwards (the
// same as Camera's screen space). SDL's top-left window coordinates are flipped by SdlInput.
// Times: real seconds since start (the engine's clock), as the event's time stamp; an event injected
// without one is stamped with Engine::RealtimeNow() when it is injected.
//
//   auto& input = engine::Input::Instance();
//   if (input.primaryPressedThisFrame()) StartDrag(input.primaryPosition());
//
// Install it once per engine so BeginFrame runs in the engine's Input phase:
//
//   engine::Subscription input = engine::InstallInput(engine);  // keep it for the engine's life
//
// Bad events (an up without a down, a second down, unknown ids or pads, NaN or huge positions,
// more than kMaxPointers at once, a flood of events) never crash and never leave a pointer held:
// each kind is logged once, then at most once every few seconds with a count of the repeats.
//
// Lifetime: one per process, not one per world: it is the queue of the one set of devices the
// process has (the window's mouse, keyboard, touch screen and pads), whichever engine is current;
// two engines in one process (a test and its fixture) share it, and tests Reset() it between
// cases. Never destroyed, so subscriptions may safely end during exit.
// Threading: main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/core/Vector.h"

namespace engine {

class Engine;

enum class PointerKind : std::uint8_t { Mouse, Touch, Virtual };

// Pointer ids: the mouse is kMousePointerId; touches get the smallest free id from 0 up when they
// go down (so the first finger is 0); virtual pointers use ids from kFirstVirtualPointerId up.
inline constexpr int kMousePointerId = -1;
inline constexpr int kFirstVirtualPointerId = 1000;

// Limits. More pointers than kMaxPointers held at once, or more than twice that in one frame
// counting those released in it, are refused (their downs are dropped).
// Coordinates beyond ±kMaxCoordinate pixels are clamped; non-finite ones are dropped. Stick axes
// have a radial dead zone of kGamepadDeadZone (a stick resting within it reads exactly 0; beyond it
// the value is rescaled so it still reaches 1); triggers have the same dead zone from 0.
inline constexpr int kMaxPointers = 32;
inline constexpr float kMaxCoordinate = 1.0e6f;
inline constexpr float kGamepadDeadZone = 0.12f;
// Events queued between two frames beyond this are dropped (moves and presses first; releases are
// kept up to twice the limit, and if even those overflow every held pointer, key and button is
// released at the next frame so nothing stays stuck).
inline constexpr std::size_t kMaxQueuedEvents = 4096;
// Bytes of text kept per frame; more is dropped.
inline constexpr std::size_t kMaxTextPerFrame = 1024;

struct PointerState {
  int id = kMousePointerId;
  PointerKind kind = PointerKind::Mouse;
  Vec2 position;                   // pixels
  Vec2 delta;                      // pixels moved since the previous frame
  Vec2 pressPosition;              // pixels, where it went down
  double pressTime = 0;            // real seconds
  bool held = false;               // down now
  bool pressedThisFrame = false;   // went down during the events of this frame
  bool releasedThisFrame = false;  // went up during the events of this frame
  bool cancelled = false;          // released by PointerCancel or ReleaseAll, not by the user
};

// Keys this program uses, independent of SDL. Letters and digits are contiguous.
enum class Key : std::uint16_t {
  Unknown = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Up,
  Down,
  Left,
  Right,
  Escape,
  Enter,
  Space,
  Tab,
  Backspace,
  Delete,
  Home,
  End,
  BackQuote,  // the key left of 1
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Count
};

// Stick axes: -1..1, x > 0 right, y > 0 up (pushed away from the player). Triggers: 0..1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton : std::uint8_t {
  South,
  East,
  West,
  North,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  LeftStick,
  RightStick,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

struct InputEvent {
  enum class Type : std::uint8_t {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,  // pointerId, kind, position
    MouseWheel,     // wheel (lines; y > 0 scrolls up)
    KeyDown,
    KeyUp,  // key (repeats are not sent)
    Text,   // text (UTF-8 typed characters)
    GamepadAdded,
    GamepadRemoved,    // gamepad
    GamepadAxisMoved,  // gamepad, axis, value -1..1 (triggers 0..1)
    GamepadButtonDown,
    GamepadButtonUp,  // gamepad, button
    ReleaseAll,       // the window lost focus: every pointer is cancelled, keys, buttons and axes let go
  };
  Type type = Type::PointerMove;
  double time = -1;  // real seconds; negative: the engine's real time when injected
  // Mouse: ignored (always kMousePointerId). Touch: the source's id for the finger, any number that
  // is unique while the finger is down; Input gives the finger its own pointer id (smallest free
  // from 0). Virtual: the pointer id itself, kFirstVirtualPointerId or above.
  int pointerId = kMousePointerId;
  PointerKind kind = PointerKind::Mouse;
  Vec2 position;  // pixels
  Vec2 wheel;
  Key key = Key::Unknown;
  std::string text;
  int gamepad = 0;  // instance number, stable while connected
  GamepadAxis axis = GamepadAxis::LeftX;
  GamepadButton button = GamepadButton::South;
  float value = 0;
};

class Input {
 public:
  static Input& Instance();

  // Queues an event; it takes effect at the next BeginFrame, after the events queued before it.
  void Inject(InputEvent event);
  // Applies the queued events: clears last frame's pressed/released flags and deltas, then
  // replays the queue. A pointer that goes down and up within one frame reports both flags.
  // Pointers released last frame are forgotten here, so a touch id is free again one frame after
  // its release. Then the frame hooks run; events they inject are applied before BeginFrame ends.
  void BeginFrame();

  // Calls hook in every BeginFrame after the queued events are applied, so it can read this
  // frame's state and inject events that take effect in the same frame (the desktop joystick
  // does). Hooks must not call BeginFrame or Reset. A hook whose subscription ends while the hooks
  // run is not called afterwards; one added then first runs in the next BeginFrame.
  Subscription AddFrameHook(std::function<void()> hook);
  // Calls tap with every event BeginFrame takes from the queue, in the order they take effect:
  // those queued before the frame, then those the frame hooks inject, then the ReleaseAll that
  // BeginFrame makes itself when releases were lost to a full queue. The event has its time stamp
  // and has not changed the state yet; it may be one that Input goes on to refuse (an up without
  // a down), so replaying the tapped events replays the frame. A recorder's seam: taps must not
  // inject, nor call BeginFrame or Reset. Same dispatch rule as the frame hooks.
  Subscription AddEventTap(std::function<void(const InputEvent&)> tap);
  // Forgets every pointer, key and queued event (scene tools and tests). Connected pads stay
  // connected, with their buttons and axes let go: SDL announces a pad only once, so forgetting it
  // would lose a controller that is still plugged in until it is re-plugged.
  void Reset();

  // Pointers that are down, or went up this frame, in the order they went down. The span and the
  // pointers below stay valid until the next BeginFrame or Reset.
  std::span<const PointerState> pointers() const;
  // A pointer of pointers(), or the hovering mouse for kMousePointerId; null when unknown.
  const PointerState* FindPointer(int id) const;
  // The mouse pointer exists (not held) whenever a mouse has moved over the window.
  const PointerState* mouse() const;

  // The primary pointer as the game uses it: mouse button 0, else the first touch. The mouse wins
  // when it is held or changed this frame. The primary touch is the finger that went down while no
  // other finger was down; it stays primary until it goes up (a second finger never takes over
  // mid-gesture, so every primary release follows a primary press). Virtual pointers are never
  // primary: the desktop joystick must not tap the world.
  bool primaryPressedThisFrame() const;
  bool primaryReleasedThisFrame() const;
  bool primaryHeld() const;
  Vec2 primaryPosition() const;  // pixels; the last known position when nothing is down

  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;          // went down this frame
  bool GetKeyUp(Key key) const;            // went up this frame
  std::string_view textThisFrame() const;  // UTF-8 text typed this frame
  Vec2 wheelThisFrame() const;

  // Connected pads by instance number, in the order they were added.
  std::span<const int> gamepads() const;
  float GetAxis(int gamepad, GamepadAxis axis) const;  // 0 for an unknown pad
  bool GetButton(int gamepad, GamepadButton button) const;
  bool GetButtonDown(int gamepad, GamepadButton button) const;
  bool GetButtonUp(int gamepad, GamepadButton button) const;

 private:
  Input() = default;
  struct State;
  State& state() const;
};

// Runs Input::Instance().BeginFrame() in the engine's Input phase until the subscription ends.
Subscription InstallInput(Engine& engine);

}  // namespace engine
