#pragma once
// UiRect: an axis-aligned rectangle of the UI: x, y is the lower-left corner (y grows upwards),
// width and height extend it. Units are those of the space it lives in (canvas units for a
// RectTransform's rect, screen pixels for the screen and its safe area).

namespace engine {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr UiRect() = default;
  constexpr UiRect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr bool operator==(const UiRect&) const = default;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  // Edges included, so a point on the border of an element counts as over it.
  constexpr bool Contains(float px, float py) const {
    return px >= x && px <= xMax() && py >= y && py <= yMax();
  }
};

}  // namespace engine
