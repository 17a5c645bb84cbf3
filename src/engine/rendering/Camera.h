#pragma once
// Camera: a perspective view from its node (position and rotation; scale is ignored) into a part
// of the screen. The camera looks along its node's forward (+Z) with the node's up as screen up.
//
// Coordinate systems used by the conversions:
//   world      metres
//   viewport   x, y from (0, 0) at the lower-left to (1, 1) at the upper-right of this camera's
//              viewport rect; z = depth in metres along the camera's forward (negative behind it)
//   screen     pixels of the whole screen, (0, 0) at the lower-left; z as for viewport
// Points behind the camera convert with mirrored x, y (the perspective divide by a negative
// depth); check z before trusting them.
//
// The screen size is the one in Screen.h (1280×720 pixels until set), shared with the UI.
//
// Lookups are per world: main(world) is the first enabled camera of that world (in the order they
// were enabled) on a node tagged "MainCamera"; current(world) is the camera whose picture fills the
// screen. The forms without a world read the current engine's world (none without an engine).
// Pointers returned are valid until the camera is disabled or destroyed: do not keep them across
// frames (keep a Handle).
//
//   if (Camera* cam = Camera::main()) Ray ray = cam->ScreenPointToRay({tapX, tapY, 0});
//
// Threading: main thread only.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Mat4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/rendering/Bounds.h"
#include "engine/rendering/CameraClearFlags.h"
#include "engine/rendering/ComponentList.h"
#include "engine/rendering/Frustum.h"
#include "engine/rendering/Ray.h"
#include "engine/rendering/ViewportRect.h"

namespace engine {

class Camera final : public Component {
  SPINFORGE_COMPONENT_FULL(Camera, "Engine.Camera")

 public:
  static constexpr float kMinFieldOfView = 0.01f;  // degrees
  static constexpr float kMaxFieldOfView = 179.0f;
  static constexpr float kMinNearClip = 0.001f;  // metres

  Camera() = default;
  Camera(const Camera& other);
  ~Camera() override;

  // Setters of the lens and the rect log a value that is not a finite number (once per camera and
  // setting) and keep the previous one.
  //
  // Vertical field of view in degrees, clamped to [kMinFieldOfView, kMaxFieldOfView].
  float fieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees);
  // The least horizontal field of view in degrees, 0 (the default) for none: on a picture so
  // narrow (a phone held upright) that the vertical field of view would show less than this
  // across, the camera widens its vertical field of view until it does, so a portrait screen sees
  // as much of the ground beside the player as it needs. Clamped to [0, 170].
  float minHorizontalFieldOfView() const { return m_minHorizontalFieldOfView; }
  void SetMinHorizontalFieldOfView(float degrees);
  // The vertical field of view the camera draws and casts rays with: fieldOfView, or wider as
  // minHorizontalFieldOfView asks for this picture's aspect; at most kMaxFieldOfView.
  float effectiveFieldOfView() const;
  // Clip distances in metres. near is at least kMinNearClip; far is kept beyond near.
  float nearClipPlane() const { return m_near; }
  void SetNearClipPlane(float metres);
  float farClipPlane() const { return m_far; }
  void SetFarClipPlane(float metres);

  CameraClearFlags clearFlags() const { return m_clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
  Color backgroundColor() const { return m_backgroundColor; }
  void SetBackgroundColor(Color color) { m_backgroundColor = color; }

  // Normalised viewport rect, clipped to the unit square; (0, 0, 1, 1) is the whole screen.
  ViewportRect rect() const { return m_rect; }
  void SetRect(ViewportRect rect);
  // Draw order: cameras of lower depth draw first.
  float depth() const { return m_depth; }
  void SetDepth(float depth) { m_depth = depth; }

  // The viewport in screen pixels, and its aspect (width / height; 1 for an empty rect).
  ViewportRect pixelRect() const;
  float pixelWidth() const { return pixelRect().width; }
  float pixelHeight() const { return pixelRect().height; }
  float aspect() const;

  static Camera* main(const World& world);
  static Camera* main();
  // The camera of world set with SetCurrent while it is enabled; otherwise main(world); otherwise
  // the enabled camera of highest depth; null when no camera is enabled.
  static Camera* current(const World& world);
  static Camera* current();
  // Makes camera the one whose picture fills the screen of its world (nothing for a camera outside
  // any world). Null goes back to the default choice, in the current engine's world.
  static void SetCurrent(Camera* camera);
  // Enabled cameras of world on active nodes, by depth (ties in the order they were enabled).
  static std::vector<Camera*> allCameras(const World& world);
  static std::vector<Camera*> allCameras();

  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  // From the near plane through the point (z ignored), direction of unit length.
  Ray ViewportPointToRay(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec3 screen) const;

  Frustum frustum() const;
  bool IsVisible(Vec3 center, float radius) const { return frustum().IntersectsSphere(center, radius); }
  bool IsVisible(const Bounds& box) const { return frustum().IntersectsBox(box); }
  // Whether any enabled camera of the current engine's world sees the sphere or box (metres,
  // world space).
  static bool IsVisibleToAnyCamera(Vec3 center, float radius);
  static bool IsVisibleToAnyCamera(const Bounds& box);

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // Tangents of the half-angles: vertical from the field of view, horizontal from the aspect.
  float TanHalfVertical() const;

  float m_fieldOfView = 60.0f;
  float m_minHorizontalFieldOfView = 0.0f;
  float m_near = 0.3f;
  float m_far = 1000.0f;
  CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
  Color m_backgroundColor{0.2f, 0.3f, 0.45f, 1.0f};
  ViewportRect m_rect{0, 0, 1, 1};
  float m_depth = 0.0f;
  ComponentList<Camera>::Entry m_listed;
};

}  // namespace engine
