#pragma once
// UiMatrix: a 2D affine map (rotation, scale, translation) from an element's local rectangle space
// to screen pixels. Columns: x axis (a, b), y axis (c, d), origin (tx, ty).

#include "engine/core/Vector.h"

namespace engine {

struct UiMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr UiMatrix operator*(const UiMatrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr float Determinant() const { return a * d - b * c; }
  // False (and out untouched) when the map is degenerate, e.g. an element scaled to zero.
  bool Inverse(UiMatrix& out) const {
    float det = Determinant();
    if (det > -1e-12f && det < 1e-12f) return false;
    float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }
};

}  // namespace engine
