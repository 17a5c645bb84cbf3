#pragma once
// An axis-aligned rectangle: x, y is the lower-left corner (y grows upwards), width and height
// extend it. A camera's viewport rect is in normalised screen units (0..1); pixel rects in pixels.

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 1, height = 1;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr bool operator==(const Rect&) const = default;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr bool Contains(float px, float py) const {
    return px >= x && px < xMax() && py >= y && py < yMax();
  }
};

}  // namespace engine
