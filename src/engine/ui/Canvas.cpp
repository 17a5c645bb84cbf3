#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/NodeNameOf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A world's enabled canvases, in the order they were enabled (equal sortOrders draw in that order).
struct EnabledCanvases {
  std::vector<Handle<Canvas>> list;
};

}  // namespace

void Canvas::OnCreate() {
  if (!node().GetComponent<RectTransform>()) node().AddComponent<RectTransform>();
}

void Canvas::OnEnabled() {
  if (auto* rt = RectTransform::Of(node())) {
    rt->mutableParts().canvas = this;
    // An overlay root's Transform now maps canvas units to screen pixels, for code that positions
    // elements through Transform world positions; a world root keeps its authored placement.
    rt->SyncTransform();
  }
  if (World* world = node().world()) world->State<EnabledCanvases>().list.emplace_back(this);
}

void Canvas::OnDisabled() {
  if (auto* rt = RectTransform::Of(node()); rt && rt->parts().canvas == this)
    rt->mutableParts().canvas = nullptr;
  // Found, never made: this also runs while the world is torn down.
  World* world = node().world();
  if (auto* enabled = world ? world->FindState<EnabledCanvases>() : nullptr)
    std::erase_if(enabled->list, [this](const Handle<Canvas>& h) { return !h || h.Get() == this; });
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) {
    if (!(constantScaleFactor > 0) || !std::isfinite(constantScaleFactor)) {
      Log::WarningOnce("Canvas '{}': constantScaleFactor is {}; it must be above 0. Using 1",
                       NodeNameOf(*this), constantScaleFactor);
      return 1;
    }
    return constantScaleFactor;
  }
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !std::isfinite(referenceResolution.x) ||
      !std::isfinite(referenceResolution.y)) {
    Log::WarningOnce(
        "Canvas '{}': referenceResolution is {}; both axes must be above 0 (e.g. 1080 x 1920). Using scale 1",
        NodeNameOf(*this), referenceResolution.ToString());
    return 1;
  }
  if (!std::isfinite(matchWidthOrHeight))
    Log::WarningOnce("Canvas '{}': matchWidthOrHeight is not a number from 0 to 1; matching the width",
                     NodeNameOf(*this));
  float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f, 0.0f, 1.0f);
  float logW = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  float logH = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * match);
}

bool Canvas::isRootCanvas() const {
  if (!attached() || isWorldSpace()) return true;
  for (Node* n = node().parent(); n; n = n->parent())
    if (auto* rt = RectTransform::Of(*n); rt && rt->parts().canvas) return false;
  return true;
}

Mat4 Canvas::planeToWorld() const {
  if (!attached() || !isWorldSpace()) return Mat4::Identity();
  const Transform& t = node().transform();
  return Mat4::TRS(t.position(), t.rotation(), t.lossyScale());
}

void Canvas::FaceCamera(Quat cameraRotation) {
  if (!attached() || !isWorldSpace()) return;
  // Parallel to the screen rather than turned towards the camera's position: a panel turned
  // towards the eye rolls on screen the farther it stands from the picture's centre line.
  node().transform().SetRotation(cameraRotation);
}

bool Canvas::ScreenPointToPlane(Vec2 screen, const Camera* camera, float depth, Vec2& planePoint,
                                float* distance) const {
  if (!isWorldSpace()) {
    planePoint = screen;
    if (distance) *distance = 0;
    return true;
  }
  if (!camera) camera = Camera::main();
  if (!camera || !attached() || !std::isfinite(screen.x) || !std::isfinite(screen.y)) return false;
  const ViewportRect view = camera->pixelRect();
  if (screen.x < view.x || screen.y < view.y || screen.x > view.x + view.width ||
      screen.y > view.y + view.height)
    return false;
  bool invertible = false;
  const Mat4 toPlane = planeToWorld().Inverse(&invertible);
  if (!invertible) return false;  // scaled to nothing
  const Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
  const Vec3 o = toPlane.MultiplyPoint3x4(ray.origin), d = toPlane.MultiplyVector(ray.direction);
  // Along the plane (or nearly): no single point, and a huge one from rounding would mislead.
  if (!(std::fabs(d.z) > 1e-6f * d.Length())) return false;
  // The same parameter in both spaces: the map is affine.
  const float t = (depth - o.z) / d.z;
  if (!(t >= 0) || !std::isfinite(t)) return false;
  planePoint = {o.x + d.x * t, o.y + d.y * t};
  if (distance) *distance = t;
  return true;
}

RectTransform* Canvas::rectTransform() const {
  return attached() ? RectTransform::Of(node()) : nullptr;
}

std::vector<Canvas*> Canvas::ActiveRootCanvases(const World& world) {
  std::vector<Canvas*> out;
  ActiveRootCanvases(world, out);
  return out;
}

void Canvas::ActiveRootCanvases(const World& world, std::vector<Canvas*>& out) {
  out.clear();
  const auto* enabled = world.FindState<EnabledCanvases>();
  if (!enabled) return;
  for (const auto& h : enabled->list)
    if (Canvas* c = h.Get(); c && c->enabledInTree() && c->isRootCanvas()) out.push_back(c);
  // A stable insertion sort: a scene has a handful of root canvases, and std::stable_sort would
  // allocate a buffer every frame.
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j]->sortOrder < out[j - 1]->sortOrder; --j)
      std::swap(out[j], out[j - 1]);
}

}  // namespace engine
