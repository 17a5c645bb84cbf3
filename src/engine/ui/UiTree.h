#pragma once
// UiTree: the walks over a canvas that drawing and pointer handling share. Each frame the UI is
// brought up to date once (layout groups, Transforms) and then read in draw order.
//
// The pointers in a UiElement are valid until the tree next changes; do not keep them across
// frames. Threading: main thread only.

#include <vector>

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMatrix.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class Graphic;
class Node;

struct UiElement {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  UiMatrix toScreen;  // the graphic's rect space → screen pixels
  UiRect rect;        // in the graphic's own space
  UiClipRect clip;    // screen pixels; from the RectMasks above it
  int depth = 0;      // draw position within its canvas
  float alpha = 1;    // product of the CanvasGroups above it, 0..1
  bool blocksRaycasts = true;  // false: a CanvasGroup above lets pointers through
};

class UiTree {
 public:
  // Runs every active canvas's layout groups and mirrors rectangles into Transforms.
  static void UpdateLayout();
  // Visible graphics of every active root canvas, in draw order (first drawn first).
  static void CollectVisible(std::vector<UiElement>& out);
  // Whether screen point p falls on element e (clip, rectangle, the graphic's own test).
  static bool Hits(const UiElement& e, Vec2 p);
};

}  // namespace engine
