/*
 * Chooses the rectangle and radius the desktop joystick works in and hands them over when they
 * change. Fit asks the area finder, takes its answer if IsRectangle accepts it, and otherwise
 * falls back to FixedArea. LevelArea looks up the level's touch area and its radius, and AreaOf
 * turns that element into picture pixels.
 */
#include "DesktopControls.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "input/JoystickGestureDetection.h"

namespace {

bool IsRectangle(const DesktopControls::Area& a) {
  // An infinite size would pass the test against 0, so finiteness is checked apart. A radius of 0
  // or less passes, because Fit replaces it.
  return std::isfinite(a.lowerLeft.x) && std::isfinite(a.lowerLeft.y) && std::isfinite(a.size.x) &&
         std::isfinite(a.size.y) && std::isfinite(a.radius) && a.size.x > 0 && a.size.y > 0;
}

}  // namespace

DesktopControls::Area DesktopControls::FixedArea(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // 1280x720 gives 512x396 with radius 86.4; the floor of 1 pixel matters only when the shorter
  // side is under 9 pixels.
  return {{0, 0}, {w * 0.4f, h * 0.55f}, std::max(std::min(w, h) * 0.12f, 1.0f)};
}

std::optional<DesktopControls::Area> DesktopControls::AreaOf(const engine::RectTransform& element,
                                                             float radiusInCanvasUnits) {
  const engine::Canvas* canvas = element.canvas();
  if (!canvas || canvas->isWorldSpace()) return std::nullopt;
  const std::array<engine::Vec3, 4> corners = element.worldCorners();
  engine::Vec2 low{corners[0].x, corners[0].y}, high = low;
  for (const engine::Vec3& c : corners) {
    low = {std::min(low.x, c.x), std::min(low.y, c.y)};
    high = {std::max(high.x, c.x), std::max(high.y, c.y)};
  }
  // A radius of 50 at scale factor 1.5 becomes 75 pixels.
  const float radius = radiusInCanvasUnits > 0 ? radiusInCanvasUnits * canvas->scaleFactor() : 0;
  return Area{low, high - low, radius};
}

std::optional<DesktopControls::Area> DesktopControls::LevelArea(const engine::World& world) {
  using ZelvoGames::Internal::VirtualInput::JoystickGestureDetection;
  using ZelvoGames::Internal::VirtualInput::JoystickInput;
  const auto* area = world.FindFirstActive<JoystickGestureDetection>();
  const auto* rect = area ? area->node().GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return std::nullopt;
  JoystickInput value;
  const auto* data = area->joystickData.Get();
  // Anything but a finite radius becomes 0, which Fit fills in; an infinite one would make
  // IsRectangle refuse the whole area.
  const float radius = data && data->TryGetValue(value) && std::isfinite(value.radius) ? value.radius : 0.0f;
  return AreaOf(*rect, radius);
}

void DesktopControls::Fit(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const Area fixed = FixedArea(width, height);
  Area area = fixed;
  if (m_finder) {
    if (std::optional<Area> found = m_finder(width, height)) {
      if (IsRectangle(*found)) {
        area = *found;
        if (area.radius <= 0) area.radius = fixed.radius;
      } else {
        engine::Log::WarningOnce(
            "desktop controls: the joystick area at {} of size {} is not a rectangle; the keys steer through "
            "the lower-left corner instead. The area finder must give a finite corner and a positive size.",
            found->lowerLeft.ToString(), found->size.ToString());
      }
    }
  }
  // m_applied is empty before the first Fit, so that one goes through; later calls touch the
  // joystick only on a change.
  if (m_applied == area) return;
  m_applied = area;
  m_joystick.SetArea(area.lowerLeft, area.size);
  m_joystick.SetRadius(area.radius);
}
