/*
 * Forwards both queries to RectTransform::ScreenToLocal without passing the camera on, so under a
 * world canvas the ray comes from Camera::main.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera*, Vec2& local) {
  return rect.ScreenToLocal(screenPoint, local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera*) {
  Vec2 local;
  // local is read only after the conversion has succeeded.
  return rect.ScreenToLocal(screenPoint, local) && rect.rect().Contains(local.x, local.y);
}

}  // namespace engine
