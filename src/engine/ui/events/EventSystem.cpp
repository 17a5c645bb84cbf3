/*
 * Turns the frame's pointer states into handler calls on nodes. Update gathers the states from
 * Input and passes them to Process, which lists the visible elements, raycasts each pointer id and
 * then runs Hover, Press, Drag and Release on its record, in that order. The records in m_pointers
 * carry hover, press and drag state from one frame to the next. Scrolling comes after Process
 * because it reuses the raycast result stored there. Nodes are kept as handles between calls,
 * since a handler may change the tree.
 */
#include "engine/ui/events/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

namespace {

// A world's enabled event systems, in the order they were enabled.
struct EnabledEventSystems {
  std::vector<Handle<EventSystem>> list;
};

// Calls fn on every enabled component of node that implements I. Returns whether any did.
template <class I, class F>
bool Execute(Node* node, F&& fn) {
  if (!node || !node->activeInTree()) return false;
  // Components are listed before the first call because a handler may add or remove some, which
  // would upset a loop over node->components().
  std::vector<Handle<Component>> targets;
  for (const auto& c : node->components())
    if (dynamic_cast<I*>(c.get()) && c->enabled()) targets.emplace_back(c.get());
  bool any = false;
  for (auto& h : targets) {
    Component* c = h.Get();
    // Tested again right before the call: an earlier handler on this node may have destroyed or
    // disabled this component.
    if (!c || !c->enabledInTree()) continue;
    // Set before the call, so a handler that throws still counts as having taken the event.
    any = true;
    try {
      fn(*dynamic_cast<I*>(c));
    } catch (const std::exception& e) {
      Log::Error("UI event handler {} on '{}' failed: {}", c->TypeName(), node->name(), e.what());
    } catch (...) {
      Log::Error("UI event handler {} on '{}' failed", c->TypeName(), node->name());
    }
  }
  return any;
}

// Only looks and sends nothing. Inactive nodes are passed over, but the climb continues to their
// parents; null means no node up to the root has an enabled I.
template <class I>
Node* HandlerInHierarchy(Node* node) {
  for (Node* n = node; n; n = n->parent()) {
    if (!n->activeInTree()) continue;
    for (const auto& c : n->components())
      if (dynamic_cast<I*>(c.get()) && c->enabledInTree()) return n;
  }
  return nullptr;
}

// The nearest node with a handler takes the event and its parents do not hear it. The result tells
// the caller who took it, which is how Press finds the pressed node.
template <class I, class F>
Node* ExecuteHierarchy(Node* node, F&& fn) {
  Node* target = HandlerInHierarchy<I>(node);
  if (target) Execute<I>(target, fn);
  return target;
}

// n must not be null: a handle to a destroyed node also reads as null and would match.
bool Contains(const std::vector<Handle<Node>>& list, const Node* n) {
  return std::any_of(list.begin(), list.end(), [n](const Handle<Node>& h) { return h.Get() == n; });
}

}  // namespace

// Registered systems that are not enabled in the tree right now are skipped, so the result can
// change without the list changing.
EventSystem* EventSystem::current(const World& world) {
  if (const auto* enabled = world.FindState<EnabledEventSystems>())
    for (const auto& h : enabled->list)
      if (EventSystem* s = h.Get(); s && s->enabledInTree()) return s;
  return nullptr;
}

EventSystem* EventSystem::current() {
  return Engine::HasCurrent() ? current(Engine::Current().world()) : nullptr;
}

void EventSystem::OnEnabled() {
  if (World* world = node().world()) world->State<EnabledEventSystems>().list.emplace_back(this);
}

void EventSystem::OnDisabled() {
  // Found, never made: this also runs while the world is torn down.
  World* world = node().world();
  if (auto* enabled = world ? world->FindState<EnabledEventSystems>() : nullptr)
    std::erase_if(enabled->list, [this](const Handle<EventSystem>& h) { return !h || h.Get() == this; });
  // Forget pointers without sending events: this also runs while a scene is torn down, when the
  // elements that would hear them may already be half gone. Elements that must not stay pressed
  // reset themselves when disabled.
  m_pointers->clear();
  m_elements->clear();
}

void EventSystem::Update() {
  auto& input = Input::Instance();
  std::vector<PointerState> states(input.pointers().begin(), input.pointers().end());
  if (const PointerState* mouse = input.mouse()) {
    // The mouse is added only when its id is not already listed, so that a mouse that merely
    // hovers still gets enter and exit.
    bool listed =
        std::any_of(states.begin(), states.end(), [&](const PointerState& p) { return p.id == mouse->id; });
    if (!listed) states.push_back(*mouse);
  }
  Process(states);
  Vec2 wheel = input.wheelThisFrame();
  if (wheel.x != 0 || wheel.y != 0) ProcessScroll(wheel);
}

void EventSystem::ProcessScroll(Vec2 lines, int pointerId) {
  // NaN or infinite amounts are dropped here, before a handler could add them to a scroll
  // position.
  if (!std::isfinite(lines.x) || !std::isfinite(lines.y)) return;
  auto it = m_pointers->find(pointerId);
  if (it == m_pointers->end()) return;
  PointerEventData& data = it->second;
  Node* hit = data.currentRaycast.node.Get();
  if (!hit) return;
  data.scrollDelta = lines;
  ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(data); });
  // Cleared again so that later events on this record do not carry old wheel lines.
  data.scrollDelta = {};
}

// Fills out topmost first from m_elements, which is in draw order, so both passes walk backwards.
// It reads the list as it stands; CollectTargets must have run before.
void EventSystem::Raycast(Vec2 p, std::vector<RaycastResult>& out) const {
  out.clear();
  const auto& elements = *m_elements;
  auto add = [&](const UiElement& e, float distance) {
    RaycastResult r;
    r.node = Handle<Node>(&e.graphic->node());
    r.graphic = Handle<Graphic>(e.graphic);
    r.canvas = Handle<Canvas>(e.canvas);
    r.screenPosition = p;
    r.distance = distance;
    r.sortingOrder = e.canvas ? e.canvas->sortOrder : 0;
    r.depth = e.depth;
    r.index = static_cast<int>(out.size());
    out.push_back(r);
  };
  auto targets = [](const UiElement& e) { return e.graphic->raycastTarget && e.blocksRaycasts; };
  // Overlay canvases lie over the whole scene: all of them come first, topmost first.
  struct Panel {
    std::size_t first, end;  // its elements in m_elements
    float distance;
    int sortOrder;
  };
  std::vector<Panel> panels;
  for (std::size_t i = elements.size(); i-- > 0;) {
    const UiElement& e = elements[i];
    if (e.canvas && e.canvas->isWorldSpace()) {
      // Neighbouring elements of one world canvas merge into one range. With elements 2 to 4 on
      // the same canvas, i = 4 pushes {4, 5}, then i = 3 and i = 2 move first down, giving {2, 5}.
      if (!panels.empty() && panels.back().first == i + 1 && elements[i + 1].canvas == e.canvas)
        panels.back().first = i;
      else
        panels.push_back({i, i + 1, 0, e.canvas->sortOrder});
      continue;
    }
    if (targets(e) && UiTree::HitsCanvasPoint(e, p)) add(e, 0);
  }
  // Then world canvases through the event camera's ray, nearest first; one plane test per canvas.
  Camera* camera = Camera::main();
  if (!camera) return;
  std::vector<Panel> hit;
  for (const Panel& panel : panels) {
    Vec2 onPlane;
    float distance = 0;
    if (elements[panel.first].canvas->ScreenPointToPlane(p, camera, 0, onPlane, &distance))
      hit.push_back({panel.first, panel.end, distance, panel.sortOrder});
  }
  // At equal distance the higher sortOrder wins. Panels were gathered from the last drawn to the
  // first, and the stable sort keeps that order for full ties.
  std::stable_sort(hit.begin(), hit.end(), [](const Panel& a, const Panel& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.sortOrder > b.sortOrder;
  });
  for (const Panel& panel : hit) {
    Canvas* canvas = elements[panel.first].canvas;
    Vec2 onPlane;
    float distance = panel.distance;
    canvas->ScreenPointToPlane(p, camera, 0, onPlane);
    for (std::size_t i = panel.end; i-- > panel.first;) {
      const UiElement& e = elements[i];
      if (!targets(e)) continue;
      Vec2 at = onPlane;
      float d = distance;
      // An element with its own planeDepth lies on a parallel plane, where a slanted ray lands at
      // another point, so it needs its own intersection and distance. The order within the canvas
      // stays draw order even if d differs.
      if (e.planeDepth != 0 && !canvas->ScreenPointToPlane(p, camera, e.planeDepth, at, &d)) continue;
      if (UiTree::HitsCanvasPoint(e, at)) add(e, d);
    }
  }
}

void EventSystem::CollectTargets() {
  // Cleared before the world test, so a detached system raycasts against nothing. Layout has to be
  // updated before collecting, because hits are tested against the collected rectangles. Elements
  // that are not raycast targets are listed too; Raycast filters them.
  m_elements->clear();
  World* world = attached() ? node().world() : nullptr;
  if (!world) return;
  UiTree::UpdateLayout(*world);
  UiTree::CollectVisible(*world, *m_elements);
}

void EventSystem::RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) {
  CollectTargets();
  Raycast(screenPosition, results);
}

// Answers from the raycast of the last Process; a node destroyed since then counts as not hit.
bool EventSystem::IsPointerOverNode(int pointerId) const {
  const PointerEventData* d = FindPointer(pointerId);
  return d && d->currentRaycast.isValid();
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
  auto it = m_pointers->find(pointerId);
  return it == m_pointers->end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedNode(Node* node) {
  Node* old = m_selected.Get();
  if (old == node) return;
  // Stored before any event goes out, so a deselect handler already sees the new selection and may
  // replace it by calling this method again.
  m_selected = Handle<Node>(node);
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  // A deselect handler may have selected something else meanwhile; the latest request wins.
  if (node && m_selected.Get() == node)
    Execute<ISelectHandler>(node, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Hover(PointerEventData& data, Node* target) {
  // Two nulls do not count as unchanged: if the entered node was destroyed, its handle reads null
  // while its parents may still be in hoveredNodes and need their exit.
  if (target == data.enteredNode.Get() && data.enteredNode) return;
  // The chain of the new target; nodes shared with the old chain stay hovered.
  std::vector<Handle<Node>> chain;
  for (Node* n = target; n; n = n->parent()) chain.emplace_back(n);
  std::vector<Handle<Node>> old = data.hoveredNodes;
  std::vector<Handle<Node>> kept;
  // Exits run from the deepest node up, before any enter. Moving from C to its sibling D under B
  // sends exit to C and enter to D; B is in both chains and hears nothing.
  for (auto& h : old) {
    Node* n = h.Get();
    if (!n) continue;
    if (Contains(chain, n)) {
      kept.push_back(h);
      continue;
    }
    Execute<IPointerExitHandler>(n, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
  }
  data.enteredNode = Handle<Node>(target);
  data.hoveredNodes.clear();
  for (auto& h : chain) {
    Node* n = h.Get();
    if (!n) continue;
    // Listed before its enter event, so the handler finds its own node in hoveredNodes.
    data.hoveredNodes.push_back(h);
    if (!Contains(kept, n))
      Execute<IPointerEnterHandler>(n, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
  }
}

void EventSystem::Press(PointerEventData& data, Node* hit, double time) {
  data.clickPending = true;
  data.delta = {};
  data.dragging = false;
  data.waitForDragThreshold = true;
  data.pressPosition = data.position;
  data.pressRaycast = data.currentRaycast;

  // Selection changes before the down event. A press with no selectable node above it gives null
  // here and so clears the selection.
  Node* selectable = HandlerInHierarchy<ISelectHandler>(hit);
  if (selectable != m_selected.Get()) SetSelectedNode(selectable);

  Node* pressed =
      ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  if (!pressed) pressed = HandlerInHierarchy<IPointerClickHandler>(hit);
  // clickTime still holds the time of the press before, so the gap runs from press to press. With
  // multiClickTime 0.3, presses on one node at 1.0, 1.2 and 1.4 count 1, 2, 3. The down handler
  // has already run and saw the old count.
  if (pressed && pressed == data.lastPressedNode.Get() && time - data.clickTime < multiClickTime)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = time;
  data.pressedNode = Handle<Node>(pressed);
  data.pressHitNode = Handle<Node>(hit);
  data.lastPressedNode = Handle<Node>(pressed);

  // Only IDragHandler decides who is dragged; a node that implements just the begin or end
  // interface is not chosen.
  Node* drag = HandlerInHierarchy<IDragHandler>(hit);
  data.draggedNode = Handle<Node>(drag);
  if (drag) Execute<IDragPendingHandler>(drag, [&](IDragPendingHandler& h) { h.OnDragPending(data); });
}

void EventSystem::Drag(PointerEventData& data) {
  Node* drag = data.draggedNode.Get();
  // The dragged node was destroyed or there never was one. Clearing dragging keeps Release from
  // sending a drop for it.
  if (!drag) {
    if (data.dragging) data.dragging = false;
    return;
  }
  bool began = false;
  if (!data.dragging) {
    float threshold = static_cast<float>(std::max(0, pixelDragThreshold));
    Vec2 moved = data.position - data.pressPosition;
    // Squared lengths avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100 and
    // starts the drag. A threshold of 0 starts it without any movement.
    if (!data.waitForDragThreshold || moved.SqrLength() >= threshold * threshold) {
      Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      data.dragging = true;
      began = true;
    }
  }
  if (!data.dragging) return;
  // The up event goes out here and the handles are reset, so Release sends no second one. When the
  // pressed node is also the dragged one, the press survives and can still end in a click.
  if (data.pressedNode.Get() != data.draggedNode.Get()) {
    if (Node* pressed = data.pressedNode.Get())
      Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.clickPending = false;
    data.pressedNode.Reset();
    data.pressHitNode.Reset();
  }
  // The first drag event follows begin even if the pointer stands still; later ones need movement.
  // The node is read again because the handlers above may have destroyed it.
  if (began || data.IsPointerMoving())
    if (Node* d = data.draggedNode.Get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data, Node* hit, bool cancelled) {
  if (Node* pressed = data.pressedNode.Get())
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  Node* clickHandler = HandlerInHierarchy<IPointerClickHandler>(hit);
  // Read again after the up event, whose handler may have destroyed the node.
  Node* pressed = data.pressedNode.Get();
  // A click needs the press to have landed on the node that is now the first click handler under
  // the pointer. Drop is sent only when there was no click, and end drag follows either one.
  if (!cancelled && pressed && pressed == clickHandler && data.clickPending)
    Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  else if (!cancelled && data.dragging)
    ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(data); });
  if (data.dragging)
    if (Node* d = data.draggedNode.Get())
      Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  // Reset last, so the handlers above still see the press and drag they are finishing.
  data.clickPending = false;
  data.pressedNode.Reset();
  data.pressHitNode.Reset();
  data.draggedNode.Reset();
  data.dragging = false;
}

void EventSystem::Process(std::span<const PointerState> pointers) {
  CollectTargets();
  auto& records = *m_pointers;
  std::vector<int> seen;
  std::vector<RaycastResult> hits;
  for (const PointerState& p : pointers) {
    if (std::find(seen.begin(), seen.end(), p.id) != seen.end()) continue;  // one state per id and frame
    seen.push_back(p.id);
    bool isNew = records.find(p.id) == records.end();
    PointerEventData& data = records[p.id];
    data.pointerId = p.id;
    data.kind = p.kind;
    // A new record's position is not a real previous one; a first touch at (300, 200) would
    // otherwise report a jump of that size.
    data.delta = isNew ? Vec2{} : p.position - data.position;
    data.position = p.position;
    Raycast(p.position, hits);
    data.currentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    Node* hit = data.currentRaycast.node.Get();
    // A touch that is only being released does not hover, so no enter is sent just before its
    // final exit.
    bool hovers = p.kind == PointerKind::Mouse || p.held || p.pressedThisFrame;
    if (hovers) Hover(data, hit);
    if (p.pressedThisFrame) {
      // A press without the release of the one before (a lost event): finish the old one first.
      if (data.pressedNode || data.draggedNode) Release(data, hit, true);
      Press(data, hit, p.pressTime);
    }
    // Press, drag and release are separate tests in this order, so a tap that starts and ends
    // within one frame still gets its down, up and click.
    if (p.held || p.pressedThisFrame) Drag(data);
    if (p.releasedThisFrame && (data.pressedNode || data.draggedNode || data.clickPending))
      Release(data, hit, false);
    // A touch exists only while it touches: it leaves everything when it lifts.
    if (p.releasedThisFrame && p.kind != PointerKind::Mouse) Hover(data, nullptr);
  }
  for (auto it = records.begin(); it != records.end();) {
    PointerEventData& data = it->second;
    bool present = std::find(seen.begin(), seen.end(), it->first) != seen.end();
    bool lifted = present && data.kind != PointerKind::Mouse && !data.pressedNode && !data.draggedNode &&
                  !data.enteredNode;
    if (!present) {
      if (data.pressedNode || data.draggedNode) Release(data, nullptr, true);
      Hover(data, nullptr);
      it = records.erase(it);
    } else if (lifted) {
      // A finger resting on empty space has no nodes either, but its record must last while it is
      // held, or its press position and delta would be lost.
      bool stillDown = std::any_of(pointers.begin(), pointers.end(),
                                   [&](const PointerState& p) { return p.id == it->first && p.held; });
      it = stillDown ? std::next(it) : records.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
