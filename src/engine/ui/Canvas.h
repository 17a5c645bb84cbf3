#pragma once
// Canvas: the root of a tree of UI elements. Its node needs a RectTransform. renderMode says where
// the tree lives:
//
//   ScreenSpaceOverlay (default)  drawn over every camera's picture. The canvas sizes its rectangle
//                to the screen in canvas units and places it so that canvas units map to screen
//                pixels through scaleFactor(); the node's own placement is overwritten.
//   WorldSpace   a flat panel in the 3D scene, drawn by each camera that sees it, after opaque
//                geometry, blended, hidden by what stands in front of it. The root keeps its
//                authored rectangle (sizeDelta, canvas units; its anchors are ignored) and its node's
//                transform places it: the rectangle lies in the node's local x/y plane around the
//                node's position (at the pivot), and one canvas unit is one metre times the node's
//                scale (scale 0.01: 100 units = 1 m). The panel reads correctly from the side its
//                node's forward (+Z) points away from. Elements below it have real world positions
//                (their node Transforms), so game code may place one with Transform::SetPosition;
//                a point off the panel's plane keeps its distance along the normal when drawn.
//                Elements turned about x or y are drawn flat, by their turn about the normal.
//                scaleMode and its settings do not apply. A WorldSpace canvas is always a root, also
//                under another canvas, and may hang under any node (a pooled bar under a plain node
//                that follows an enemy and carries the bar's scale). Under an overlay canvas it would
//                also take the overlay's screen scale: keep it out of those. Set renderMode before
//                the canvas is enabled: switching an enabled overlay canvas leaves its node where the
//                overlay put it (screen pixels, scaled). In code:
//                  bar.SetActive(false);
//                  bar.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
//                  bar.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
//                  bar.SetActive(true);
//   faceCamera   (WorldSpace only; default false) each frame before pointers and drawing, the node
//                takes the current camera's rotation (Camera::current), so the panel lies parallel
//                to the screen: its rows stay level on screen wherever it stands in the picture and
//                life bars and tags read straight from any angle. The node's authored rotation is
//                overwritten while it is set.
//
// Pointers reach WorldSpace canvases through the main camera's ray (Camera::main), after every
// overlay canvas has had its turn, nearest panel first.
//
// Scaling: ConstantPixelSize uses constantScaleFactor; ScaleWithScreenSize compares the screen with
// referenceResolution and blends the width and height ratios by matchWidthOrHeight (0 = match width,
// 1 = match height) in log space, so a layout authored for 1080×1920 keeps its proportions on any
// phone:   scale = 2 ^ lerp(log2(w / refW), log2(h / refH), match)
//
// Draw order: overlay canvases by sortOrder (lower first, equal in the order they were enabled), then
// their elements in hierarchy order; the UI raycast uses the reverse. World canvases are drawn by
// distance from the camera, farthest first, then by sortOrder. An overlay Canvas below another
// canvas's root is part of that canvas (no separate sorting).
//
// Lifetime: the list of enabled canvases belongs to the node's world (World::State), so two
// engines never see each other's canvases and the list goes with its world.
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Mat4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

class Camera;
class RectTransform;
class World;

class Canvas : public Component {
  SPINFORGE_COMPONENT_FULL(Canvas, "Engine.Canvas")

 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  bool faceCamera = false;  // WorldSpace only

  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  float constantScaleFactor = 1;       // > 0; bad values are logged and taken as 1
  Vec2 referenceResolution{800, 600};  // pixels, both > 0
  float matchWidthOrHeight = 0;        // 0..1, clamped
  int sortOrder = 0;

  Canvas() = default;
  Canvas(const Canvas& other)
      : Component(other),
        renderMode(other.renderMode),
        faceCamera(other.faceCamera),
        scaleMode(other.scaleMode),
        constantScaleFactor(other.constantScaleFactor),
        referenceResolution(other.referenceResolution),
        matchWidthOrHeight(other.matchWidthOrHeight),
        sortOrder(other.sortOrder) {}

  // Screen pixels per canvas unit, from the current screen and the settings above.
  float scaleFactor() const;
  // A canvas under another canvas's root belongs to that one (a WorldSpace canvas never does).
  bool isRootCanvas() const;
  bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
  // WorldSpace: the map from the root rectangle's space (canvas units, pivot at the origin) to
  // world metres: the node's position, rotation and scale. Identity for an overlay canvas.
  Mat4 planeToWorld() const;
  // WorldSpace: turns the node parallel to the picture of a camera whose world rotation is
  // cameraRotation (the panel's forward is the camera's). Does nothing for an overlay canvas.
  void FaceCamera(Quat cameraRotation);
  // WorldSpace: where the ray of camera (null: Camera::main) through a screen point (pixels, y up)
  // meets the plane depth canvas units off the panel (0: the panel itself), in plane space (the
  // root rectangle's, canvas units); distance is metres along the ray. False with no camera, a
  // point outside the camera's viewport, a ray parallel to the plane or a plane behind the camera.
  // An overlay canvas returns the screen point unchanged.
  bool ScreenPointToPlane(Vec2 screen, const Camera* camera, float depth, Vec2& planePoint,
                          float* distance = nullptr) const;
  RectTransform* rectTransform() const;

  // The world's root canvases that are active and enabled, in draw order (lowest sortOrder first,
  // equal ones in the order they were enabled); world canvases included. Each world keeps its own
  // list, so canvases of another engine's world never appear.
  static std::vector<Canvas*> ActiveRootCanvases(const World& world);
  // The same into out (cleared first), which keeps its capacity: a caller that keeps its vector
  // from frame to frame allocates nothing once it is big enough.
  static void ActiveRootCanvases(const World& world, std::vector<Canvas*>& out);

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
