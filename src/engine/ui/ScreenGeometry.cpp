/*
 * Converts screen points to a rectangle's local space and corrects projected points that lie
 * behind the camera. Two methods forward to RectTransform::ScreenToLocal with the caller's camera.
 * WorldScreenToLocal first passes its point through FacingPoint, then converts the corrected x and
 * y with the default camera.
 */
#include "engine/ui/ScreenGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/rendering/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool ScreenGeometry::ScreenToLocal(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                   Vec2& local) {
  return rect.ScreenToLocal(screenPoint, local, camera);
}

bool ScreenGeometry::ContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera) {
  Vec2 local;
  return rect.ScreenToLocal(screenPoint, local, camera) && rect.rect().Contains(local.x, local.y);
}

Vec3 ScreenGeometry::FacingPoint(Vec3 p, Vec2 view, ScreenPlacement* placement) {
  auto report = [&](ScreenPlacement where) {
    if (placement) *placement = where;
  };
  Vec2 centre{view.x * 0.5f, view.y * 0.5f};
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
    report(ScreenPlacement::Behind);
    return {centre.x, centre.y, std::isfinite(p.z) ? p.z : -1.0f};
  }
  if (p.z >= 0) {
    bool inside = p.x >= 0 && p.x <= view.x && p.y >= 0 && p.y <= view.y;
    report(inside ? ScreenPlacement::OnScreen : ScreenPlacement::OffScreen);
    return p;
  }
  report(ScreenPlacement::Behind);
  Vec2 d{centre.x - p.x, centre.y - p.y};  // mirrored offset from the centre
  if (d.x == 0 && d.y == 0) d = {0, -1};   // straight behind: show it at the bottom edge
  // Scale the offset so the point lies just beyond the nearest edge along its direction.
  float sx = d.x != 0 ? centre.x / std::fabs(d.x) : INFINITY;
  // An axis with no offset gets infinity, so the min below picks the other one.
  float sy = d.y != 0 ? centre.y / std::fabs(d.y) : INFINITY;
  // In an 800×600 view, (500, 300) behind the camera gives d = (-100, 0), sx = 4 and k = 4.04, so
  // x lands at -4, just past the left edge.
  float k = std::max(std::min(sx, sy), 0.0f) * 1.01f;
  if (k > 1) d = {d.x * k, d.y * k};
  return {centre.x + d.x, centre.y + d.y, p.z};
}

ScreenPlacement ScreenGeometry::WorldScreenToLocal(const RectTransform& rect, Vec3 screenPoint, Vec2& local) {
  ScreenPlacement where;
  Vec2 view{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  Vec3 p = FacingPoint(screenPoint, view, &where);
  // A failed conversion overrides the placement already found.
  if (!rect.ScreenToLocal({p.x, p.y}, local)) return ScreenPlacement::Behind;
  return where;
}

}  // namespace engine
