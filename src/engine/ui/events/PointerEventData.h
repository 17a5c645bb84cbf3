#pragma once
// PointerEventData: what the event system knows about one pointer, handed to every handler. One
// record per pointer id lives while the pointer exists (a touch from press to release, the mouse
// while it is over the window); handlers may read and change it during their call only.
//
// Units: screen pixels, (0, 0) at the lower-left, y up; times are real seconds.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/platform/Input.h"
#include "engine/ui/events/RaycastResult.h"

namespace engine {

class Camera;
class Node;

class PointerEventData {
 public:
  int pointerId = kMousePointerId;
  PointerKind kind = PointerKind::Mouse;
  Vec2 position;
  Vec2 delta;          // since the previous frame
  Vec2 pressPosition;  // where the current press began
  Vec2 scrollDelta;    // wheel lines this frame (y > 0 scrolls up); set for scroll events only
  double clickTime = 0;
  int clickCount = 0;  // presses in quick succession on the same node (a double click is 2)

  // Screen-space overlay canvases need no camera, so these stay null; kept for handlers that
  // convert points and pass them on.
  Camera* pressCamera = nullptr;
  Camera* enterCamera = nullptr;

  Handle<Node> enteredNode;      // deepest element the pointer is over
  Handle<Node> pressedNode;      // the node that took the press (down or click handler)
  Handle<Node> pressHitNode;     // the element under the pointer at the press
  Handle<Node> draggedNode;      // the node that gets the drag events
  Handle<Node> lastPressedNode;  // pressedNode of the press before, for clickCount
  RaycastResult currentRaycast;
  RaycastResult pressRaycast;
  std::vector<Handle<Node>> hoveredNodes;  // every node the pointer is inside, deepest first

  bool clickPending = false;
  bool dragging = false;
  // A handler of OnDragPending may turn this off to drag from the first pixel.
  bool waitForDragThreshold = true;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
