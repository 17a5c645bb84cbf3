/*
 * Turns lens settings, the node's transform and the screen size into projections, picking rays and
 * culling planes, and chooses the camera that fills the screen. Setters reject non-finite input
 * and clamp the rest, and the geometry relies on those ranges. Point conversions pass through
 * viewport space, where x and y run from 0 to 1 across the picture and z stays a depth in metres.
 * Enabling a camera joins it to its world's list, which the lookups and visibility tests walk, so
 * a disabled camera is not found there.
 */
#include "engine/rendering/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/rendering/Screen.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// A world's choice of the camera that fills the screen (World::State).
struct CurrentCamera {
  Handle<Camera> camera;
};

// Content and camera rigs feed these setters every frame: one line per camera and setting.
bool Usable(const Camera& camera, const char* setting, float value, const char* unit) {
  // Needed ahead of the setters' clamps: comparisons with NaN are false, so std::clamp would hand
  // it straight through.
  if (std::isfinite(value)) return true;
  Log::WarningOnce("Camera on '{}': {} {} is not a number of {}; the camera keeps its previous value",
                   camera.attached() ? camera.node().name() : std::string("(no node)"), setting, value, unit);
  return false;
}

// Keeps the perspective divide finite for points on the camera plane.
float SafeDepth(float z) {
  // The sign survives, so a point just behind the plane still projects as behind; exact zero
  // counts as in front.
  if (std::fabs(z) >= 1e-6f) return z;
  return z < 0 ? -1e-6f : 1e-6f;
}
}  // namespace

// m_listed is left out: a copy joins the list through its own OnEnabled. A setting added to the
// class must be added here by hand, or copies silently lose it.
Camera::Camera(const Camera& other)
    : Component(other),
      m_fieldOfView(other.m_fieldOfView),
      m_minHorizontalFieldOfView(other.m_minHorizontalFieldOfView),
      m_near(other.m_near),
      m_far(other.m_far),
      m_clearFlags(other.m_clearFlags),
      m_backgroundColor(other.m_backgroundColor),
      m_rect(other.m_rect),
      m_depth(other.m_depth) {}

Camera::~Camera() = default;

void Camera::SetFieldOfView(float degrees) {
  if (!Usable(*this, "field of view", degrees, "degrees")) return;
  m_fieldOfView = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

void Camera::SetMinHorizontalFieldOfView(float degrees) {
  if (!Usable(*this, "least horizontal field of view", degrees, "degrees")) return;
  // Zero switches the minimum off. The upper bound stays clear of 180 degrees, where the
  // half-angle tangent in effectiveFieldOfView() blows up.
  m_minHorizontalFieldOfView = std::clamp(degrees, 0.0f, 170.0f);
}

void Camera::SetNearClipPlane(float metres) {
  if (!Usable(*this, "near clip plane", metres, "metres")) return;
  m_near = std::max(metres, kMinNearClip);
  // Keeps far beyond near by pushing far outwards. When changing both, set near first: with near
  // at 10, asking for far 5 stores just over 10, and lowering near later does not bring the 5
  // back.
  if (m_far <= m_near) m_far = m_near + kMinNearClip;
}

void Camera::SetFarClipPlane(float metres) {
  if (!Usable(*this, "far clip plane", metres, "metres")) return;
  m_far = std::max(metres, m_near + kMinNearClip);
}

void Camera::SetRect(ViewportRect r) {
  // A NaN would pass the clamps below and reach the viewport of the pass.
  if (!Usable(*this, "viewport x", r.x, "screen fractions") ||
      !Usable(*this, "viewport y", r.y, "screen fractions") ||
      !Usable(*this, "viewport width", r.width, "screen fractions") ||
      !Usable(*this, "viewport height", r.height, "screen fractions"))
    return;
  // Clips the edges rather than the size, so the visible part stays in place: x -0.25 with width
  // 0.5 becomes x 0 with width 0.25. A negative size becomes zero.
  float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
  float x1 = std::clamp(r.x + std::max(r.width, 0.0f), 0.0f, 1.0f);
  float y1 = std::clamp(r.y + std::max(r.height, 0.0f), 0.0f, 1.0f);
  m_rect = {x0, y0, x1 - x0, y1 - y0};
}

ViewportRect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h};
}

float Camera::aspect() const {
  ViewportRect p = pixelRect();
  // An empty rectangle counts as square, which keeps the divisions by aspect finite.
  return p.width > 0 && p.height > 0 ? p.width / p.height : 1.0f;
}

Camera* Camera::main(const World& world) {
  for (Camera* c : ComponentList<Camera>::In(world))
    if (c->node().CompareTag("MainCamera")) return c;
  return nullptr;
}

Camera* Camera::main() {
  return Engine::HasCurrent() ? main(Engine::Current().world()) : nullptr;
}

Camera* Camera::current(const World& world) {
  // A chosen camera that is disabled is passed over but not forgotten, so enabling it again makes
  // it current again.
  if (const CurrentCamera* chosen = world.FindState<CurrentCamera>())
    if (Camera* c = chosen->camera.Get(); c && c->m_listed.joined()) return c;
  if (Camera* c = main(world)) return c;
  auto all = allCameras(world);
  // The greatest depth wins; among equals, the one listed last.
  return all.empty() ? nullptr : all.back();
}

Camera* Camera::current() {
  return Engine::HasCurrent() ? current(Engine::Current().world()) : nullptr;
}

// Null clears the choice in the running engine's world, while a camera is recorded in its own
// world. A camera outside any world is ignored and the earlier choice stands.
void Camera::SetCurrent(Camera* camera) {
  if (!camera) {
    if (!Engine::HasCurrent()) return;
    if (CurrentCamera* chosen = Engine::Current().world().FindState<CurrentCamera>()) chosen->camera.Reset();
    return;
  }
  if (World* world = camera->attached() ? camera->node().world() : nullptr)
    world->State<CurrentCamera>().camera = camera;
}

std::vector<Camera*> Camera::allCameras(const World& world) {
  std::vector<Camera*> out = ComponentList<Camera>::In(world);
  // Lowest depth first; the stable sort keeps list order between equal depths, so the result does
  // not flicker.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->m_depth < b->m_depth; });
  return out;
}

std::vector<Camera*> Camera::allCameras() {
  return Engine::HasCurrent() ? allCameras(Engine::Current().world()) : std::vector<Camera*>{};
}

void Camera::OnEnabled() {
  m_listed.Join(*this);
}

void Camera::OnDisabled() {
  m_listed.Leave();
}

float Camera::effectiveFieldOfView() const {
  if (m_minHorizontalFieldOfView <= 0) return m_fieldOfView;
  // tan(v / 2) = tan(h / 2) / aspect: the vertical angle that shows h across this picture.
  const float wanted =
      2.0f * std::atan(std::tan(m_minHorizontalFieldOfView * kDegToRad * 0.5f) / aspect()) / kDegToRad;
  // The wider angle wins. For a minimum of 60 degrees, aspect 0.5 wants about 98 degrees
  // vertically, while aspect 2 wants about 32 and a 60 degree field of view stands.
  return std::clamp(std::max(m_fieldOfView, wanted), kMinFieldOfView, kMaxFieldOfView);
}

float Camera::TanHalfVertical() const {
  return std::tan(effectiveFieldOfView() * kDegToRad * 0.5f);
}

Mat4 Camera::worldToCameraMatrix() const {
  return Mat4::View(transform().position(), transform().rotation());
}

Mat4 Camera::projectionMatrix() const {
  // Takes the same effective angle and aspect as the point conversions, so picking matches the
  // drawn picture.
  return Mat4::Perspective(effectiveFieldOfView(), aspect(), m_near, m_far);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  // Straight from the view-space point rather than through the projection matrix: the depth we
  // report is metres, and this keeps full float precision for far points.
  Vec3 v = transform().rotation().Inverse() * (world - transform().position());
  float tanV = TanHalfVertical();
  float tanH = tanV * aspect();
  float z = SafeDepth(v.z);
  float ndcX = v.x / (z * tanH);
  float ndcY = v.y / (z * tanV);
  // Returns the true depth, not the adjusted one. Behind the camera z is negative and x and y come
  // out mirrored, so check z before using them. With both tangents 1 and 2 (vertical, horizontal),
  // view point (5, 0, 10) gives (0.625, 0.5, 10).
  return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  float tanV = TanHalfVertical();
  float tanH = tanV * aspect();
  // Depth is measured along the view axis, not along the ray; at zero every viewport point
  // collapses onto the camera position.
  float z = viewport.z;
  Vec3 v{(viewport.x * 2.0f - 1.0f) * z * tanH, (viewport.y * 2.0f - 1.0f) * z * tanV, z};
  return transform().position() + transform().rotation() * v;
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  ViewportRect p = pixelRect();
  return {p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  ViewportRect p = pixelRect();
  float w = p.width > 0 ? p.width : 1.0f, h = p.height > 0 ? p.height : 1.0f;
  return {(screen.x - p.x) / w, (screen.y - p.y) / h, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  // The ray starts on the near plane, not at the camera. Far always exceeding near gives the
  // direction a length to normalise.
  Vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, m_near});
  Vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, m_far});
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Frustum Camera::frustum() const {
  float tanV = TanHalfVertical();
  float tanH = tanV * aspect();
  Quat r = transform().rotation();
  Vec3 c = transform().position();
  // Side planes pass through the camera position with normals pointing inwards. On the left edge x
  // = -z * tanH, so (1, 0, tanH) gives zero there and positive values inside. Unit normals make
  // plane values distances in metres, matching the near and far offsets.
  auto side = [&](Vec3 viewNormal) {
    Vec3 n = r * viewNormal.Normalized();
    return Frustum::Plane{n, -Dot(n, c)};
  };
  std::array<Frustum::Plane, 6> planes{};
  planes[Frustum::kLeft] = side({1, 0, tanH});
  planes[Frustum::kRight] = side({-1, 0, tanH});
  planes[Frustum::kBottom] = side({0, 1, tanV});
  planes[Frustum::kTop] = side({0, -1, tanV});
  Vec3 f = r * Vec3::Forward();
  planes[Frustum::kNear] = {f, -Dot(f, c) - m_near};
  planes[Frustum::kFar] = {-f, Dot(f, c) + m_far};
  return Frustum(planes);
}

// Stops at the first camera that sees the sphere; with no camera listed the answer is false.
bool Camera::IsVisibleToAnyCamera(Vec3 center, float radius) {
  for (Camera* c : ComponentList<Camera>::InCurrentWorld())
    if (c->IsVisible(center, radius)) return true;
  return false;
}

bool Camera::IsVisibleToAnyCamera(const Bounds& box) {
  for (Camera* c : ComponentList<Camera>::InCurrentWorld())
    if (c->IsVisible(box)) return true;
  return false;
}

}  // namespace engine
