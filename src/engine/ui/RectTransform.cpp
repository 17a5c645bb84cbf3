/*
 * Works out UI rectangles from anchors, pivot and size, and keeps them in step with the node's
 * Transform, which other code may move as well. m_writtenLocal holds the local position last
 * written or adopted, so a Transform that differs from it was moved from outside. Hence the order
 * in the syncs and in SetPlacement: adopt such a move first, then change fields, then write, or
 * the move would be lost. Canvas roots differ: an overlay root follows the screen, a world root
 * its node. The variants ending in In take the parent's rectangle from a caller that already has
 * it, which saves the walk up the tree.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NodeNameOf.h"

namespace engine {

namespace {

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// A non-finite value would poison every rectangle below this one; refuse it where it is set.
bool CheckFinite(const RectTransform& rt, Vec2 v, const char* what) {
  if (Finite(v)) return true;
  Log::Warning("RectTransform on '{}': {} {} must be finite numbers; the value was ignored", NodeNameOf(rt),
               what, v.ToString());
  return false;
}

Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

RectTransform* RectTransform::Of(const Node& node) {
  // typeid of the exact type is a pointer comparison; dynamic_cast walks the class tree by name.
  for (const auto& c : node.components())
    if (typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

// Null also when the canvas on this node lies inside another one: the node is then placed like an
// ordinary element.
Canvas* RectTransform::RootCanvas() const {
  Canvas* c = m_parts->canvas;
  return c && c->isRootCanvas() ? c : nullptr;
}

void RectTransform::OnCreate() {
  // A canvas root is placed by its Canvas once that is enabled (a world canvas by its authored
  // transform, which writing here would replace with a spot inside the parent rectangle).
  if (node().GetComponent<Canvas>()) return;
  WriteTransform();
}

RectTransform* RectTransform::parentRect() const {
  if (!attached()) return nullptr;
  for (Node* n = node().parent(); n; n = n->parent())
    if (auto* rt = Of(*n)) return rt;
  return nullptr;
}

Canvas* RectTransform::canvas() const {
  if (!attached()) return nullptr;
  // The climb goes on after a match, so the outermost canvas wins unless a world canvas is met
  // first.
  Canvas* found = nullptr;
  for (const Node* n = &node(); n; n = n->parent()) {
    auto* rt = Of(*n);
    if (!rt || !rt->m_parts->canvas) continue;
    found = rt->m_parts->canvas;
    if (found->isWorldSpace()) break;  // a world canvas is a root wherever it hangs
  }
  return found;
}

Canvas* RectTransform::WorldRoot() const {
  Canvas* c = RootCanvas();
  return c && c->isWorldSpace() ? c : nullptr;
}

UiRect RectTransform::ParentRect() const {
  if (RectTransform* p = parentRect()) return p->rect();
  return {};
}

UiRect RectTransform::rect() const {
  if (attached() && WorldRoot())
    return {-m_pivot.x * m_sizeDelta.x, -m_pivot.y * m_sizeDelta.y, m_sizeDelta.x, m_sizeDelta.y};
  // An overlay root is the screen measured in canvas units: 1080 pixels at scale 2 are 540 units.
  // The rectangle's origin is the pivot, so with pivot 0.5 its x starts at -270.
  if (attached() && RootCanvas()) {
    float scale = RootCanvas()->scaleFactor();
    Vec2 s{static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
  }
  return RectIn(ParentRect());
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
  // The anchors take a share of the parent and sizeDelta is added to it: in a parent 400 wide,
  // anchors 0.25 and 0.75 with a sizeDelta of -20 give 200 - 20 = 180.
  Vec2 s = Mul({parent.width, parent.height}, m_anchorMax - m_anchorMin) + m_sizeDelta;
  return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

UiMatrix RectTransform::LocalMatrixIn(const UiRect& parent) const {
  // Has to come before m_anchoredPosition is read, or an element just moved through its Transform
  // would be drawn at its old place.
  AdoptTransformEditsIn(parent);
  Vec2 p = AnchorReference(parent) + m_anchoredPosition;
  if (!attached()) return {1, 0, 0, 1, p.x, p.y};
  const Transform& t = node().transform();
  Quat q = t.localRotation();
  Vec3 scale = t.localScale();
  if (q == Quat::Identity()) return {scale.x, 0, 0, scale.y, p.x, p.y};
  Vec3 xAxis = q * Vec3{1, 0, 0};
  Vec3 yAxis = q * Vec3{0, 1, 0};
  // The z parts of the turned axes are dropped, which flattens the element onto the plane: a turn
  // of 60 degrees about y halves its width.
  return {xAxis.x * scale.x, xAxis.y * scale.x, yAxis.x * scale.y, yAxis.y * scale.y, p.x, p.y};
}

Vec2 RectTransform::size() const {
  UiRect r = rect();
  return {r.width, r.height};
}

// The point that the anchored position counts from; the pivot picks it between the two anchors.
// Anchors 0.2 and 0.6 with pivot 0.5 give 0.4, which in a parent starting at -200 and 400 wide is
// -200 + 160 = -40.
Vec2 RectTransform::AnchorReference(const UiRect& parent) const {
  Vec2 anchor = Lerp2(m_anchorMin, m_anchorMax, m_pivot);
  return {parent.x + parent.width * anchor.x, parent.y + parent.height * anchor.y};
}

// Turns a move made through the Transform back into an anchored position: with the reference point
// at x 100, a Transform found at 130 gives 30. Before the first write there is nothing to compare
// with, so it returns. For a canvas root the move is just noted, since its place does not come
// from the anchored position.
void RectTransform::AdoptTransformEdits() const {
  if (!attached() || !m_written) return;
  Vec3 local = node().transform().localPosition();
  if (local == m_writtenLocal) return;
  if (!RootCanvas()) {
    Vec2 ref = AnchorReference(ParentRect());
    m_anchoredPosition = Vec2{local.x, local.y} - ref;
  }
  m_writtenLocal = local;
}

// The same for an element whose parent rectangle is at hand; it does not test for a canvas root.
void RectTransform::AdoptTransformEditsIn(const UiRect& parentRect) const {
  if (!attached() || !m_written) return;
  Vec3 local = node().transform().localPosition();
  if (local == m_writtenLocal) return;
  m_anchoredPosition = Vec2{local.x, local.y} - AnchorReference(parentRect);
  m_writtenLocal = local;
}

void RectTransform::WriteTransformIn(const UiRect& parentRect) const {
  if (!attached()) return;
  Transform& t = node().transform();
  Vec2 p = AnchorReference(parentRect) + m_anchoredPosition;
  // z has no counterpart among the rectangle's fields, so the Transform's own value is kept.
  Vec3 lp{p.x, p.y, t.localPosition().z};
  t.SetLocalPosition(lp);
  m_writtenLocal = lp;
  m_written = true;
}

void RectTransform::SyncTransformIn(const UiRect& parentRect) const {
  AdoptTransformEditsIn(parentRect);
  WriteTransformIn(parentRect);
}

// Changes four fields with a single write to the Transform, where the separate setters would write
// once each. The values do not pass CheckFinite, so finite numbers are up to the caller.
void RectTransform::SetDriven(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchoredPosition,
                              const UiRect& parentRect) {
  AdoptTransformEditsIn(parentRect);
  m_anchorMin = anchorMin;
  m_anchorMax = anchorMax;
  m_sizeDelta = sizeDelta;
  m_anchoredPosition = anchoredPosition;
  WriteTransformIn(parentRect);
}

void RectTransform::SyncTransform() const {
  AdoptTransformEdits();
  WriteTransform();
}

void RectTransform::WriteTransform() const {
  if (!attached()) return;
  Transform& t = node().transform();
  Vec3 lp;
  if (WorldRoot()) {
    // Placed by its node like any object in the scene: nothing to write.
    m_writtenLocal = t.localPosition();
    m_written = true;
    return;
  }
  if (!RootCanvas() && !parentRect()) {
    // Outside any UI tree (a world canvas root still being built from content, before its Canvas
    // is set up, or an element not yet parented): there is no rectangle to place it in, and the
    // node's own position is all it has.
    m_written = false;
    return;
  }
  if (Canvas* c = RootCanvas()) {
    float s = c->scaleFactor();
    // The pivot sits at its share of the screen, in pixels: pivot 0.5 on 1080 x 1920 gives (540,
    // 960). The scale set below then lets the children stay in canvas units.
    lp = {m_pivot.x * static_cast<float>(Screen::width()), m_pivot.y * static_cast<float>(Screen::height()),
          0};
    t.SetLocalScale({s, s, 1});
  } else {
    Vec2 p = AnchorReference(ParentRect()) + m_anchoredPosition;
    lp = {p.x, p.y, t.localPosition().z};
  }
  t.SetLocalPosition(lp);
  m_writtenLocal = lp;
  m_written = true;
}

Vec2 RectTransform::anchoredPosition() const {
  AdoptTransformEdits();
  return m_anchoredPosition;
}

// The common path of the plain setters; field is one of this object's own members. Adopting must
// come before the assignment, because an outside move has to be converted with the anchors and
// pivot the Transform was written with. A refused value changes nothing. The anchored position is
// kept when an anchor or the pivot changes, so the element may move on screen.
void RectTransform::SetPlacement(Vec2& field, Vec2 value, const char* what) {
  if (!CheckFinite(*this, value, what)) return;
  AdoptTransformEdits();
  field = value;
  WriteTransform();
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
  SetPlacement(m_anchorMin, anchor, "anchorMin");
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
  SetPlacement(m_anchorMax, anchor, "anchorMax");
}

void RectTransform::SetPivot(Vec2 pivot) {
  SetPlacement(m_pivot, pivot, "pivot");
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  SetPlacement(m_anchoredPosition, position, "anchoredPosition");
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
  SetPlacement(m_sizeDelta, sizeDelta, "sizeDelta");
}

// The lower left corner measured from the anchorMin point; the stretched share of the size cancels
// out. An anchored position of 10, sizeDelta -40 and pivot 0.5 give 10 + 20 = 30, and offsetMax
// gives -10.
Vec2 RectTransform::offsetMin() const {
  return anchoredPosition() - Mul(m_sizeDelta, m_pivot);
}

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + Mul(m_sizeDelta, Vec2{1, 1} - m_pivot);
}

void RectTransform::SetOffsetMin(Vec2 offset) {
  if (!CheckFinite(*this, offset, "offsetMin")) return;
  // Read before any field changes: it depends on them, and it also adopts a pending Transform
  // move. The opposite corner stays put: with offsetMax at -10, an offset of 50 gives sizeDelta
  // -60 and, at pivot 0.5, anchored position 20.
  Vec2 keep = offsetMax();
  m_sizeDelta = keep - offset;
  m_anchoredPosition = offset + Mul(m_sizeDelta, m_pivot);
  WriteTransform();
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  if (!CheckFinite(*this, offset, "offsetMax")) return;
  // The mirror case: here the lower left corner is held and the upper right one moves.
  Vec2 keep = offsetMin();
  m_sizeDelta = offset - keep;
  m_anchoredPosition = keep + Mul(m_sizeDelta, m_pivot);
  WriteTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (!std::isfinite(size)) {
    // Called for its warning; the test is bound to fail here.
    CheckFinite(*this, {size, size}, "size");
    return;
  }
  UiRect parent = ParentRect();
  Vec2 delta = sizeDelta();
  // RectIn solved for sizeDelta: to be 300 wide in a parent of 400 with anchors 0.25 and 0.75, the
  // element needs 300 - 200 = 100.
  if (axis == Axis::Horizontal)
    delta.x = size - parent.width * (m_anchorMax.x - m_anchorMin.x);
  else
    delta.y = size - parent.height * (m_anchorMax.y - m_anchorMin.y);
  SetSizeDelta(delta);
}

Vec3 RectTransform::localPosition() const {
  if (attached() && WorldRoot()) return node().transform().localPosition();
  if (attached() && RootCanvas()) {
    return {m_pivot.x * static_cast<float>(Screen::width()), m_pivot.y * static_cast<float>(Screen::height()),
            0};
  }
  // anchoredPosition() adopts an outside move first, so the result is current even before the next
  // sync.
  Vec2 p = AnchorReference(ParentRect()) + anchoredPosition();
  float z = attached() ? node().transform().localPosition().z : 0.0f;
  return {p.x, p.y, z};
}

void RectTransform::SetLocalPosition(Vec3 position) {
  if (!CheckFinite(*this, {position.x, position.y}, "localPosition")) return;
  if (attached() && WorldRoot()) {
    node().transform().SetLocalPosition(position);
  } else if (attached() && !RootCanvas()) {
    m_anchoredPosition = Vec2{position.x, position.y} - AnchorReference(ParentRect());
    Vec3 lp = node().transform().localPosition();
    // WriteTransform takes x and y from the anchored position but keeps the z it finds, so the new
    // z has to be in the Transform before that call.
    node().transform().SetLocalPosition({lp.x, lp.y, position.z});
    m_writtenLocal = node().transform().localPosition();
  }
  // An overlay root gets here with position unused and is put back where the screen and its pivot
  // say.
  WriteTransform();
}

// Maps this element's space to that of its canvas root: screen pixels under an overlay, canvas
// units on the panel under a world canvas, where planeToWorld makes the step into the scene.
UiMatrix RectTransform::localToWorld() const {
  if (!attached() || WorldRoot()) return {};
  if (Canvas* c = RootCanvas()) {
    float s = c->scaleFactor();
    return {s,
            0,
            0,
            s,
            m_pivot.x * static_cast<float>(Screen::width()),
            m_pivot.y * static_cast<float>(Screen::height())};
  }
  UiMatrix local = LocalMatrixIn(ParentRect());
  RectTransform* parent = parentRect();
  // The parent's matrix stands on the left because the local one applies first.
  return parent ? parent->localToWorld() * local : local;
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
  UiRect r = rect();
  UiMatrix m = localToWorld();
  // Corner order: lower left, upper left, upper right, lower right.
  const Vec2 local[4] = {
      {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  Canvas* c = canvas();
  const bool world = c && c->isWorldSpace();
  const Mat4 toWorld = world ? c->planeToWorld() : Mat4{};
  const float depth = world ? PlaneDepth() : 0.0f;
  for (int i = 0; i < 4; ++i) {
    Vec2 w = m.Apply(local[i]);
    corners[i] = world ? toWorld.MultiplyPoint3x4({w.x, w.y, depth}) : Vec3{w.x, w.y, 0};
  }
}

float RectTransform::PlaneDepth() const {
  // Sum of the local z offsets up to the world canvas, each in its parent's units.
  float depth = 0;
  if (!attached()) return depth;
  for (const Node* n = &node(); n; n = n->parent()) {
    auto* rt = Of(*n);
    if (!rt || rt->WorldRoot()) break;
    float scale = 1;
    // An offset is stretched by the z scale of each element above it, not by its own: z 5 below a
    // parent with z 3 and z scale 2 gives 5 * 2 + 3 = 13. The root's scale is left out because
    // planeToWorld applies it.
    for (const Node* p = n->parent(); p; p = p->parent()) {
      auto* prt = Of(*p);
      if (!prt || prt->WorldRoot()) break;
      scale *= p->transform().localScale().z;
    }
    depth += n->transform().localPosition().z * scale;
  }
  return depth;
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  std::array<Vec3, 4> out;
  GetWorldCorners(out.data());
  return out;
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local, const Camera* camera) const {
  Vec2 canvasPoint = screen;
  if (Canvas* c = canvas(); c && c->isWorldSpace()) {
    // The ray is met at the element's own depth, so one lifted off the panel is hit where it is
    // drawn.
    if (!c->ScreenPointToPlane(screen, camera, PlaneDepth(), canvasPoint)) return false;
  }
  UiMatrix inverse;
  // A scale of zero has no inverse. On both failures local keeps the value the caller gave it.
  if (!localToWorld().Inverse(inverse)) return false;
  local = inverse.Apply(canvasPoint);
  return true;
}

}  // namespace engine
