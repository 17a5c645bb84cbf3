#pragma once
// RectOffset: the room a layout group keeps free inside each edge of its rectangle (canvas units).

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  constexpr bool operator==(const RectOffset&) const = default;
};

}  // namespace engine
