#pragma once
// DesktopControls: the keyboard and gamepad steering of windowed runs. It owns a DesktopJoystick
// (WASD, arrow keys, a pad's left stick) and keeps its touch area on the lower-left of the
// picture, where the on-screen joystick's area sits: the left 40% of the width and the lower 55%
// of the height, with a radius of 12% of the shorter side. When the game's joystick area (a UI
// rectangle) exists, the game sets the area from that rectangle instead (SetArea on joystick()).
//
//   DesktopControls controls;                  // only with a window: headless runs have no keys
//   controls.Fit(window.drawableWidth(), window.drawableHeight());   // each frame, before Step
//
// Lifetime: as long as the window. Threading: main thread only.

#include "engine/platform/DesktopJoystick.h"

class DesktopControls {
 public:
  // Sizes in drawable pixels; a change of size moves the area (resizes, fullscreen).
  void Fit(int width, int height);
  engine::DesktopJoystick& joystick() { return m_joystick; }

 private:
  engine::DesktopJoystick m_joystick;
  int m_width = 0, m_height = 0;
};
