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
// Times: real seconds since start, as the event's time stamp (the engine's real time when the event
// was injected without one).
//
//   auto& input = engine::Input::Instance();
//   if (input.primaryPressedThisFrame()) StartDrag(input.primaryPosition());
//
// Lifetime: one per process. Threading: main thread only.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

enum class PointerKind : std::uint8_t { Mouse, Touch, Virtual };

// Pointer ids: the mouse is kMousePointerId; touches get the smallest free id from 0 up when they
// go down (so the first finger is 0); virtual pointers use ids from kFirstVirtualPointerId up.
inline constexpr int kMousePointerId = -1;
inline constexpr int kFirstVirtualPointerId = 1000;

struct PointerState {
  int id = kMousePointerId;
  PointerKind kind = PointerKind::Mouse;
  Vec2 position;        // pixels
  Vec2 delta;           // pixels moved since the previous frame
  Vec2 pressPosition;   // pixels, where it went down
  double pressTime = 0; // real seconds
  bool held = false;               // down now
  bool pressedThisFrame = false;   // went down during the events of this frame
  bool releasedThisFrame = false;  // went up during the events of this frame
};

// Keys this program uses, independent of SDL. Letters and digits are contiguous.
enum class Key : std::uint16_t {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Up, Down, Left, Right,
  Escape, Enter, Space, Tab, Backspace, Delete, Home, End,
  BackQuote,  // the key left of 1
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Count
};

enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton : std::uint8_t {
  South, East, West, North, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

struct InputEvent {
  enum class Type : std::uint8_t {
    PointerDown, PointerMove, PointerUp, PointerCancel,  // pointerId, kind, position
    MouseWheel,                                          // wheel (lines; y > 0 scrolls up)
    KeyDown, KeyUp,                                      // key (repeats are not sent)
    Text,                                                // text (UTF-8 typed characters)
    GamepadAdded, GamepadRemoved,                        // gamepad
    GamepadAxisMoved,                                    // gamepad, axis, value -1..1 (triggers 0..1)
    GamepadButtonDown, GamepadButtonUp,                  // gamepad, button
  };
  Type type = Type::PointerMove;
  double time = -1;  // real seconds; negative: the engine's real time when injected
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
  void BeginFrame();
  // Forgets every pointer, key, pad and queued event (scene tools and tests).
  void Reset();

  // Pointers that are down, or went up this frame, in the order they went down.
  std::span<const PointerState> pointers() const;
  const PointerState* FindPointer(int id) const;
  // The mouse pointer exists (not held) whenever a mouse has moved over the window.
  const PointerState* mouse() const;

  // The primary pointer as the game uses it: mouse button 0, else the first touch.
  bool primaryPressedThisFrame() const;
  bool primaryReleasedThisFrame() const;
  bool primaryHeld() const;
  Vec2 primaryPosition() const;  // pixels; the last known position when nothing is down

  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;  // went down this frame
  bool GetKeyUp(Key key) const;    // went up this frame
  std::string_view textThisFrame() const;  // UTF-8 text typed this frame
  Vec2 wheelThisFrame() const;

  // Connected pads by instance number, in the order they were added.
  std::span<const int> gamepads() const;
  float GetAxis(int gamepad, GamepadAxis axis) const;  // 0 for an unknown pad
  bool GetButton(int gamepad, GamepadButton button) const;
  bool GetButtonDown(int gamepad, GamepadButton button) const;

 private:
  Input() = default;
  struct State;
  State& state() const;
};

}  // namespace engine
