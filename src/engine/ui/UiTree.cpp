/*
 * Updates layout, flattens the active canvases into a list of graphics in drawing order, and tests
 * points against its entries. Run UpdateLayout before CollectVisible, since the walk reads
 * rectangles that the layout pass can move. Walker descends from each root canvas, handing matrix,
 * rectangle, clip, group state and depth to the children. Each UiElement keeps those results, so
 * Hits needs no second walk.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/GroupFade.h"
#include "engine/ui/graphics/RectMask.h"
#include "engine/ui/layout/LayoutPass.h"

namespace engine {

namespace {

UiClipRect Intersect(const UiClipRect& a, const UiClipRect& b) {
  if (!a.enabled) return b;
  if (!b.enabled) return a;
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Clips that don't overlap stay enabled with zero size: x spans 0..10 and 20..30 give x = 20,
  // width = 0. Everything is then clipped, whereas a disabled clip would show it all.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0), true};
}

// Takes the axis-aligned box around the four mapped corners, so a rotated mask clips to its
// bounding box, not to its own outline.
UiClipRect Bounds(const UiMatrix& m, const UiRect& r) {
  Vec2 c[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
               m.Apply({r.xMax(), r.yMin()})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0, true};
}

struct Walker {
  std::vector<UiElement>& out;
  Canvas* canvas;
  bool world = false;
  int order = 0;

  struct GroupState {
    float alpha = 1;
    bool blocks = true;
  };

  // Visits a node before its children, so children draw over their parent. group is passed by
  // value, so changes made here reach descendants but not siblings.
  void Visit(Node& node, const UiMatrix& parentMatrix, const UiRect& parentRect, const UiClipRect& clip,
             GroupState group, bool root, float parentDepth = 0, float parentScaleZ = 1) {
    if (!node.active()) return;
    auto* rt = RectTransform::Of(node);
    // A world canvas hanging below this one is a root of its own, walked on its own.
    if (!root && rt && rt->parts().canvas && rt->parts().canvas->isWorldSpace()) return;
    float depth = 0, scaleZ = 1;
    if (!root && world) {
      // The parent's z scale applies to the child's offset: depth 3, scale 2 and local z 5 give
      // 13. The root keeps depth 0, so depths are measured from the canvas plane.
      depth = parentDepth + node.transform().localPosition().z * parentScaleZ;
      scaleZ = parentScaleZ * node.transform().localScale().z;
    }
    // A node without a RectTransform hands its parent's matrix and rectangle on unchanged.
    UiMatrix m = parentMatrix;
    UiRect r = parentRect;
    if (rt) {
      if (root) {
        m = rt->localToWorld();
        r = rt->rect();
      } else {
        m = parentMatrix * rt->LocalMatrixIn(parentRect);
        r = rt->RectIn(parentRect);
      }
    }
    bool masks = false;
    if (rt) {
      const auto& groups = rt->parts().canvasGroups;
      if (!groups.empty()) {
        GroupState own;
        bool ignoreParents = false;
        for (GroupFade* g : groups) {
          own.alpha *= g->EffectiveAlpha();
          own.blocks = own.blocks && g->blocksRaycasts;
          ignoreParents = ignoreParents || g->ignoreParentGroups;
        }
        // Alphas multiply down the tree, so 0.5 inside 0.5 gives 0.25. One group that ignores its
        // parents drops the inherited state for the whole node.
        group = ignoreParents ? own : GroupState{group.alpha * own.alpha, group.blocks && own.blocks};
      }
      for (Graphic* g : rt->parts().graphics)
        out.push_back({g, canvas, m, r, clip, order++, group.alpha, group.blocks, depth});
      masks = rt->parts().masks > 0;
    }
    // The node's own graphics were added with the incoming clip, so a mask limits only its
    // descendants.
    UiClipRect childClip = masks ? Intersect(clip, Bounds(m, r)) : clip;
    for (const auto& child : node.children()) Visit(*child, m, r, childClip, group, false, depth, scaleZ);
  }
};

}  // namespace

void UiTree::UpdateLayout(World& world) {
  const Camera* camera = Camera::current();
  // Kept from frame to frame so that a frame's walk allocates nothing (main thread only).
  static std::vector<Canvas*> roots;
  Canvas::ActiveRootCanvases(world, roots);
  for (Canvas* c : roots) {
    if (camera && c->isWorldSpace() && c->faceCamera) c->FaceCamera(camera->transform().rotation());
    LayoutPass::RebuildSubtree(c->node());
  }
}

void UiTree::UpdateLayout() {
  if (Engine::HasCurrent()) UpdateLayout(Engine::Current().world());
}

// Appends to out without clearing it.
void UiTree::CollectVisible(const World& world, std::vector<UiElement>& out) {
  static std::vector<Canvas*> roots;  // as in UpdateLayout
  Canvas::ActiveRootCanvases(world, roots);
  for (Canvas* c : roots) {
    Walker w{out, c, c->isWorldSpace()};
    w.Visit(c->node(), {}, {}, {}, {}, true);
  }
}

bool UiTree::Hits(const UiElement& e, Vec2 p) {
  if (e.canvas && e.canvas->isWorldSpace()) {
    Vec2 onPlane;
    return e.canvas->ScreenPointToPlane(p, nullptr, e.planeDepth, onPlane) && HitsCanvasPoint(e, onPlane);
  }
  return HitsCanvasPoint(e, p);
}

bool UiTree::HitsCanvasPoint(const UiElement& e, Vec2 p) {
  // The clip is in the same space as p, so it is tested before p is mapped to local space.
  if (e.clip.enabled && !(p.x >= e.clip.x && p.x <= e.clip.x + e.clip.width && p.y >= e.clip.y &&
                          p.y <= e.clip.y + e.clip.height))
    return false;
  UiMatrix inverse;
  // An element scaled to nothing has no inverse and can't be hit.
  if (!e.toScreen.Inverse(inverse)) return false;
  Vec2 local = inverse.Apply(p);
  return e.rect.Contains(local.x, local.y) && e.graphic->HitsLocalPoint(local, e.rect);
}

}  // namespace engine
