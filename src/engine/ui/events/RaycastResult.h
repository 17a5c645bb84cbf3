#pragma once
// RaycastResult: one UI element under a screen point. Handles, so a result kept in a
// PointerEventData reads as empty once its element is destroyed.

#include "engine/core/Object.h"
#include "engine/core/Vector.h"

namespace engine {

class Canvas;
class Graphic;
class Node;

struct RaycastResult {
  Handle<Node> node;  // the graphic's node
  Handle<Graphic> graphic;
  Handle<Canvas> canvas;
  Vec2 screenPosition;   // pixels
  float distance = 0;    // world canvas: metres from the camera along its ray; 0 for overlay
  int sortingOrder = 0;  // the canvas's sortOrder
  int depth = 0;         // draw position within the canvas (higher is on top)
  int index = 0;         // position in the result list, 0 = topmost

  bool isValid() const { return static_cast<bool>(node); }
};

}  // namespace engine
