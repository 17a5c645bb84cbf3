#pragma once
// Turns haptic pulses into rumble on the first connected game controller, through SDL. Pads
// plugged in later are picked up at the next pulse. Without a pad, pulses simply do not rumble.
//
// Lifetime: install once for a windowed (desktop) run; uninstalls itself when destroyed. The
// controller it opened is the process's (there is one set of pads), not any world's.
// Headless runs do not create one, so they never touch SDL.

namespace engine {

class GamepadRumble {
 public:
  GamepadRumble();
  ~GamepadRumble();
  GamepadRumble(const GamepadRumble&) = delete;
  GamepadRumble& operator=(const GamepadRumble&) = delete;

  // False when SDL's controller subsystem could not start (the reason is logged once).
  bool available() const { return m_available; }

 private:
  bool m_available = false;
};

}  // namespace engine
