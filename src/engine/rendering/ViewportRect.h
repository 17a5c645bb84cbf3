#pragma once
// A viewport rectangle: x, y is the lower-left corner (y grows upwards), width and height extend it.
// A camera's viewport rect is in normalised screen units (0..1); pixel rects in pixels. It is
// half-open (it holds its lower and left edges, not its upper and right ones, so viewports side by
// side never share a pixel) and defaults to the whole unit square; a UI rectangle (UiRect) holds all
// four edges, so a tap on a button's border hits it.

namespace engine {

struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;

  constexpr ViewportRect() = default;
  constexpr ViewportRect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr bool operator==(const ViewportRect&) const = default;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr bool Contains(float px, float py) const {
    return px >= x && px < xMax() && py >= y && py < yMax();
  }
};

}  // namespace engine
