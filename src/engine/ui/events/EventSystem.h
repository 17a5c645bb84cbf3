#pragma once
// EventSystem: turns pointers into UI events. Each frame (its Update, fed from engine::Input, or
// Process called directly) it brings the UI layout up to date, raycasts every pointer against the
// canvases and sends, to the first handler up the tree from the topmost raycast target:
//   enter / exit     as the pointer moves over and off elements (touches: from press to release)
//   down             on press; the node that takes it (or, failing that, a click handler) is the
//                    pointer's pressedNode
//   begin drag, drag once the pointer has moved pixelDragThreshold pixels from the press, to the
//                    first drag handler above the pressed element, wherever the pointer goes;
//                    starting a drag on another node than the pressed one cancels the press
//   up, click, drop, end drag   on release; click only when released over the pressed node
//   scroll           the mouse wheel, to the first scroll handler above what the mouse is over
// Each pointer id is followed on its own, so two fingers work at once. A pointer that vanishes
// without a release (cancelled touch) gets up and end drag but no click. Disabling the event
// system forgets every pointer without sending anything.
//
// Each event system raycasts the canvases of its own node's world. Lookups: current(world) is the
// first enabled event system of that world, current() the current engine's (null when no engine
// is running). Threading: main thread only.
//
//   std::vector<engine::RaycastResult> hits;
//   engine::EventSystem::current()->RaycastAll({x, y}, hits);   // topmost first

#include <map>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/events/RaycastResult.h"

namespace engine {

class Node;
class World;

class EventSystem : public Component {
  SPINFORGE_COMPONENT_FULL(EventSystem, "Engine.EventSystem")

 public:
  // Pixels a pressed pointer must move before a drag begins (>= 0; negative values act as 0).
  int pixelDragThreshold = 10;
  // Presses closer together than this on the same node count up clickCount (real seconds).
  float multiClickTime = 0.3f;

  EventSystem() = default;
  EventSystem(const EventSystem& other)
      : Component(other),
        pixelDragThreshold(other.pixelDragThreshold),
        multiClickTime(other.multiClickTime) {}

  static EventSystem* current(const World& world);
  static EventSystem* current();

  // One frame of pointer handling from these states (what Input::pointers() gives, plus the
  // mouse when it hovers). Pointers missing from the list since the last call are cancelled.
  void Process(std::span<const PointerState> pointers);
  // Sends the wheel's lines (Input::wheelThisFrame) to the scroll handler under the pointer, as
  // raycast by the last Process. Nothing happens for a pointer that is not followed or is over
  // no element. Update calls it after Process for the mouse.
  void ProcessScroll(Vec2 lines, int pointerId = kMousePointerId);

  // Every raycast target under the screen point, topmost first: every overlay canvas's, then the
  // world canvases' that the main camera's ray through the point meets, nearest canvas first.
  // Brings the layout up to date.
  void RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results);
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    RaycastAll(eventData.position, results);
  }
  // Whether the pointer with this id is over a raycast target now.
  bool IsPointerOverNode(int pointerId = kMousePointerId) const;
  // Null when the pointer is not followed.
  const PointerEventData* FindPointer(int pointerId) const;

  Node* selectedNode() const { return m_selected.Get(); }
  // Sends deselect to the old selection and select to the new one (null clears it).
  void SetSelectedNode(Node* node);

  int ExecutionOrder() const override { return -100; }
  void OnEnabled() override;
  void OnDisabled() override;
  void Update() override;

 private:
  // Brings the layout of this world's canvases up to date and lists their raycast targets.
  void CollectTargets();
  void Raycast(Vec2 p, std::vector<RaycastResult>& out) const;
  void Press(PointerEventData& data, Node* hit, double time);
  void Drag(PointerEventData& data);
  void Release(PointerEventData& data, Node* hit, bool cancelled);
  void Hover(PointerEventData& data, Node* target);

  NotCopied<std::map<int, PointerEventData>> m_pointers;
  NotCopied<std::vector<UiElement>> m_elements;  // this frame's raycast targets, draw order
  Handle<Node> m_selected;
};

}  // namespace engine
