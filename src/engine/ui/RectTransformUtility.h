#pragma once
// RectTransformUtility: conversions between screen pixels and UI rectangles. camera is the canvas
// camera; screen-space overlay canvases have none, so pass null (it is accepted and ignored).
//
//   Vec2 local;
//   if (RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, e.position, e.pressEventCamera, local))
//   ...

#include "engine/core/Vector.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // local is in rect's own space (pivot at the origin). False when rect is scaled to nothing.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                 const Camera* camera, Vec2& local);
  // Edges included.
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                           const Camera* camera = nullptr);
};

}  // namespace engine
