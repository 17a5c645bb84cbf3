#pragma once
// CapTessellator: fills flat polygons (an outline and the holes inside it) with triangles, for the
// caps of a mesh cut. A thin owner of one GLU tessellator; no GL context is needed.
//
//   CapTessellator tess;
//   if (tess.Tessellate(points, {outline, hole}, triangles, combined)) ...
//
// Contours are lists of ids into points (2D, any winding; filled by the odd winding rule, so a hole
// is a contour inside another). Output triangles are ids, three per triangle, counter-clockwise in
// the points' 2D frame. Where contours cross or touch, the tessellator makes new points: they get the
// ids points.size(), points.size() + 1, ... in the order listed in `combined`, each a weighted mix of
// up to four earlier ids (points or earlier combined points of the same call).
//
// Threading: one instance per thread (the GLU object keeps state during a call); instances are
// independent. Not copyable.

#include <array>
#include <vector>

struct GLUtesselator;

namespace engine::slicing {

class CapTessellator {
 public:
  struct Point {
    double x = 0, y = 0;
  };
  struct Combined {
    std::array<int, 4> from{-1, -1, -1, -1};  // -1: unused slot
    std::array<float, 4> weights{};
  };

  CapTessellator() = default;
  ~CapTessellator();
  CapTessellator(const CapTessellator&) = delete;
  CapTessellator& operator=(const CapTessellator&) = delete;

  // Replaces triangles and combined. False when the tessellator failed (out of memory or a point it
  // cannot take); the outputs are then left as they were.
  bool Tessellate(const std::vector<Point>& points, const std::vector<const std::vector<int>*>& contours,
                  std::vector<int>& triangles, std::vector<Combined>& combined);

 private:
  GLUtesselator* m_tess = nullptr;  // made on first use
};

}  // namespace engine::slicing
