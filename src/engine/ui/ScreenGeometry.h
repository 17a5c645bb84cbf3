#pragma once
// ScreenGeometry: conversions between screen pixels and UI rectangles. camera is the camera
// whose picture the point is on: screen-space overlay canvases need none (null is accepted and
// ignored); for a rectangle on a world canvas the point is carried to the panel along camera's ray
// (null: Camera::main), and the call fails when the ray misses the panel's plane.
//
//   Vec2 local;
//   if (ScreenGeometry::ScreenToLocal(rt, e.position, e.pressCamera, local))
//   ...
//
// Screen-space UI over world objects (life bars, tags, edge markers): project the world point with
// the scene camera (Camera::WorldToScreenPoint gives pixels in x, y and the distance in front of
// the camera in z; negative behind it), then place the element through the canvas:
//   Vec3 sp = camera->WorldToScreenPoint(enemy.position() + Vec3{0, 2.25f, 0});
//   Vec2 local;
//   auto where = ScreenGeometry::WorldScreenToLocal(canvasRect, sp, local);
//   bar.SetActive(where == ScreenPlacement::OnScreen);  bar.SetLocalPosition({local.x, local.y, 0});
// Trap: a point behind the camera projects mirrored through the screen centre (the perspective
// divide by a negative depth); passing it on unchanged makes a marker point the wrong way. These
// helpers mirror it back and push it past the screen edge, so clamping it to the screen gives the
// edge nearest the target's direction.

#include "engine/core/Vector.h"

namespace engine {

class Camera;
class RectTransform;

// Where a projected point lies: in view, in front of the camera but outside the screen, or
// behind the camera (never on screen; its x, y have been corrected as described above).
enum class ScreenPlacement { OnScreen, OffScreen, Behind };

class ScreenGeometry {
 public:
  // local is in rect's own space (pivot at the origin). False when rect is scaled to nothing.
  static bool ScreenToLocal(const RectTransform& rect, Vec2 screenPoint, const Camera* camera, Vec2& local);
  // Edges included.
  static bool ContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                  const Camera* camera = nullptr);

  // point: x, y in a space where the view spans (0, 0)..viewSize (pixels with the screen size, or
  // a viewport point with {1, 1}); z: depth in front of the camera. Returns the point with a
  // behind-the-camera position mirrored back and moved outside the view (z kept), and where it is.
  // Edges count as on screen. Non-finite input comes back as the view's centre, Behind.
  static Vec3 FacingPoint(Vec3 point, Vec2 viewSize, ScreenPlacement* placement = nullptr);
  // A projected screen point (pixels, y up; z depth) in rect's own space (pivot at the origin),
  // corrected with FacingPoint against the Screen's size. OnScreen/OffScreen/Behind as above;
  // local is left untouched (and Behind returned) when rect is scaled to nothing.
  static ScreenPlacement WorldScreenToLocal(const RectTransform& rect, Vec3 screenPoint, Vec2& local);
};

}  // namespace engine
