/*
 * A colour value usable in constant expressions, opaque unless alpha is given.
 */
#pragma once
// Linear RGBA colour, each channel nominally 0..1.

#include <string>

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  // Alpha is 0 as well, so this compares unequal to Black().
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // Exact per channel; a NaN channel makes a colour unequal to itself.
  constexpr bool operator==(const Color&) const = default;
  std::string ToString() const;
};

}  // namespace engine
