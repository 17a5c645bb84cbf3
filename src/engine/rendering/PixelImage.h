#pragma once
// PixelImage: 8-bit RGBA pixels, rows from the top (as PNG files and screenshots store them).

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct PixelImage {
  int width = 0, height = 0;       // pixels
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the top; both must be in range.
  const std::uint8_t* Pixel(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
  Color ColorAt(int x, int y) const {
    const std::uint8_t* p = Pixel(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
};

}  // namespace engine
