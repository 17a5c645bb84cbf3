#pragma once
// RectTransform: the rectangle of a UI element, placed inside its parent's rectangle by anchors
// and offsets. Rotation and scale are the node's Transform (local rotation about the screen
// normal, local x/y scale); the position is kept here as the anchored position and mirrored into
// the Transform's local position, so either can be written.
//
// Units: canvas units (screen pixels divided by the canvas scale factor). Anchors and pivot are
// fractions of the parent's rectangle / of this one (0..1 nominally; values outside are allowed
// and place the element outside its parent). Under an overlay canvas, "world" below means screen
// pixels, (0, 0) at the lower-left, y up. Under a WorldSpace canvas (Canvas.h) the 2D maps
// (localToWorld, LocalMatrixIn) end at the canvas's plane (its root rectangle's space, canvas
// units); worldCorners and the node Transforms are real world metres, and screen points reach
// the plane through a camera's ray.
//
//   anchor point  = lerp(parent rect min, parent rect max, anchor)          (per corner)
//   rect size     = (anchorMax point − anchorMin point) + sizeDelta
//   pivot point   = lerp(anchorMin point, anchorMax point, pivot) + anchoredPosition
//   offsetMin     = anchoredPosition − sizeDelta × pivot         (lower-left corner to anchorMin)
//   offsetMax     = anchoredPosition + sizeDelta × (1 − pivot)   (upper-right corner to anchorMax)
//
// Stretch anchors (min != max) make the size follow the parent:
//   rt.SetAnchorMin({0, 0}); rt.SetAnchorMax({1, 1});
//   rt.SetOffsetMin({0, 0}); rt.SetOffsetMax({0, 0});   // fills the parent exactly
// Trap: SetPivot keeps the anchored position, so the rectangle moves around the pivot; set the
// pivot first, then the position.
//
// The root of an overlay canvas (the node with the Canvas component) takes its rectangle from the
// screen; a world canvas's root is sizeDelta around its pivot. Either way the root's own anchors
// and anchored position are ignored. Everything is computed on demand from the parent
// chain, so values are current right after any change; layout groups (FlowLayoutGroup,
// VerticalLayoutGroup) move their children only when they rebuild (each frame before drawing, or
// LayoutPass on demand). The node Transforms (an overlay root's holds the screen placement and scale factor)
// are brought in line by the same pass, so Transform world positions are screen pixels once it has run, and
// world metres under a world canvas:
//   tag.node().transform().SetPosition({screenX, screenY, 0});   // overlay: moves the rectangle there
//   bar.node().transform().SetPosition(enemy + Vec3{0, 2.25f, 0});  // world canvas: likewise, in metres
//
// Threading: main thread only.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Vector.h"
#include "engine/rendering/UiRect.h"
#include "engine/ui/UiMatrix.h"

namespace engine {

class Camera;
class Canvas;
class GroupFade;
class Graphic;
class LayoutController;

class RectTransform : public Component {
  SPINFORGE_COMPONENT_FULL(RectTransform, "Engine.RectTransform")

 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vec2 anchorMin() const { return m_anchorMin; }
  Vec2 anchorMax() const { return m_anchorMax; }
  Vec2 pivot() const { return m_pivot; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return m_sizeDelta; }
  void SetAnchorMin(Vec2 anchor);
  void SetAnchorMax(Vec2 anchor);
  void SetPivot(Vec2 pivot);
  void SetAnchoredPosition(Vec2 position);
  void SetSizeDelta(Vec2 sizeDelta);

  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  // Moves one corner; the other corner stays where it is.
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);
  // Makes the rectangle size long along axis without moving the anchors (sizeDelta adjusts).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in this element's own space: the pivot is the origin.
  UiRect rect() const;
  Vec2 size() const;
  // Position of the pivot in the parent's space (z from the Transform).
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 position);

  // Local space → screen pixels (overlay) or the canvas plane (world canvas), through every
  // RectTransform up to the canvas.
  UiMatrix localToWorld() const;
  // For walks that go down the tree and already know the parent's rectangle: this rectangle, and
  // the map from this element's space to the parent's.
  UiRect RectIn(const UiRect& parentRect) const;
  UiMatrix LocalMatrixIn(const UiRect& parentRect) const;
  // Corners lower-left, upper-left, upper-right, lower-right: screen pixels (z = 0) under an
  // overlay canvas, world metres under a world canvas.
  void GetWorldCorners(Vec3 corners[4]) const;
  std::array<Vec3, 4> worldCorners() const;
  // Screen pixels → this element's local space. False when the element is scaled to nothing, or,
  // under a world canvas, when camera's ray (null: Camera::main) misses the panel's plane (parallel
  // to it, or the plane lies behind the camera) or there is no camera.
  bool ScreenToLocal(Vec2 screen, Vec2& local, const Camera* camera = nullptr) const;
  // Under a world canvas: how far this element's plane lies off the canvas plane along its
  // normal, canvas units (the local z offsets down the tree). 0 elsewhere.
  float PlaneDepth() const;

  // Folds a direct edit of the Transform's local position into the anchored position, then
  // writes the computed local position back (the canvas does this for every element each frame).
  void SyncTransform() const;

  // The same, for a walk down the tree that knows the parent's rectangle.
  void SyncTransformIn(const UiRect& parentRect) const;
  // Sets every driven value at once (layout groups), placing it in parentRect; one write.
  void SetDriven(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchoredPosition,
                 const UiRect& parentRect);

  // The UI components on this node register here while enabled, so the per-frame walks need
  // no type lookups. Pointers are removed before their component is disabled or destroyed.
  struct Parts {
    std::vector<Graphic*> graphics;
    std::vector<LayoutController*> layouts;  // layout groups and size fitters
    std::vector<GroupFade*> canvasGroups;
    int masks = 0;
    Canvas* canvas = nullptr;
  };
  const Parts& parts() const { return *m_parts; }
  Parts& mutableParts() { return *m_parts; }
  // The RectTransform of node, found without a dynamic cast; null when it has none.
  static RectTransform* Of(const Node& node);

  RectTransform* parentRect() const;
  // The canvas this element belongs to (the nearest Canvas up the tree, itself included).
  Canvas* canvas() const;

  void OnCreate() override;

 private:
  // The one path of the placement setters: a non-finite value is refused (and logged), a direct
  // edit of the Transform is folded in first, and the Transform follows the new value.
  void SetPlacement(Vec2& field, Vec2 value, const char* what);
  Vec2 AnchorReference(const UiRect& parent) const;
  UiRect ParentRect() const;
  void WriteTransform() const;
  void WriteTransformIn(const UiRect& parentRect) const;
  void AdoptTransformEdits() const;
  void AdoptTransformEditsIn(const UiRect& parentRect) const;
  Canvas* RootCanvas() const;
  // RootCanvas() when it is a world canvas: the node is placed in the scene, not by the screen.
  Canvas* WorldRoot() const;

  Vec2 m_anchorMin{0.5f, 0.5f};
  Vec2 m_anchorMax{0.5f, 0.5f};
  Vec2 m_pivot{0.5f, 0.5f};
  Vec2 m_sizeDelta{100, 100};
  // Mutable: a direct edit of the node's Transform is folded in on the next read.
  mutable Vec2 m_anchoredPosition{};
  mutable Vec3 m_writtenLocal{};
  mutable bool m_written = false;
  NotCopied<Parts> m_parts;
};

}  // namespace engine
