#pragma once
// DesktopControls: the keyboard and gamepad steering of every run that has input (a window, or a
// run without one given --input). It owns a DesktopJoystick (WASD, arrow keys, a pad's left
// stick) and keeps its touch area where the on-screen joystick's area is.
//
// Where that is comes from the area finder when one is set (the program points it at the level's
// own joystick touch area, LevelArea), else from a fixed rectangle on the
// lower left of the picture: the left 40% of the width and the lower 55% of the height, with a
// radius of 12% of the shorter side.
//
//   DesktopControls controls;
//   controls.SetAreaFinder([&world](int, int) -> std::optional<DesktopControls::Area> {
//     const auto* area = world.FindFirstActive<JoystickGestureDetection>();
//     if (!area) return std::nullopt;
//     return DesktopControls::AreaOf(*area->node().GetComponent<engine::RectTransform>(), radius);
//   });
//   controls.Fit(pictureWidth, pictureHeight);   // each frame, before Step
//
// Lifetime: as long as the run's input. Threading: main thread only.

#include <functional>
#include <optional>

#include "engine/platform/DesktopJoystick.h"

namespace engine {
class RectTransform;
class World;
}  // namespace engine

class DesktopControls {
 public:
  // Picture pixels, lower-left origin (Input's coordinates). radius: pixels from the centre at full
  // deflection; 0 or less takes the fixed rectangle's (12% of the picture's shorter side).
  struct Area {
    engine::Vec2 lowerLeft;
    engine::Vec2 size;
    float radius = 0;
    bool operator==(const Area&) const = default;
  };
  // Called by every Fit with the picture's size; nullopt when the scene has no joystick area now.
  // An area that is not a finite rectangle with a positive size is refused (said once per area)
  // and the fixed rectangle is used.
  using AreaFinder = std::function<std::optional<Area>(int width, int height)>;
  void SetAreaFinder(AreaFinder finder) { m_finder = std::move(finder); }

  // The fixed lower-left rectangle for a picture of this size.
  static Area FixedArea(int width, int height);
  // The screen rectangle a UI element covers under an overlay canvas (its corners' bounding box),
  // with a radius given in canvas units turned into pixels (0: the fixed rectangle's). Nullopt for
  // an element outside any canvas or under a world-space one (it has no fixed place on screen).
  static std::optional<Area> AreaOf(const engine::RectTransform& element, float radiusInCanvasUnits = 0);
  // The world's first active joystick touch area, with the joystick's radius, so the keys reach
  // full deflection exactly at the joystick's rim. Nullopt when the world has none.
  static std::optional<Area> LevelArea(const engine::World& world);

  // Sizes in picture pixels; a size that is not positive (a minimised window) keeps the last area.
  void Fit(int width, int height);
  engine::DesktopJoystick& joystick() { return m_joystick; }

 private:
  engine::DesktopJoystick m_joystick;
  AreaFinder m_finder;
  std::optional<Area> m_applied;
};
