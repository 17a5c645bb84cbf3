#pragma once
// UiTree: the walks over a canvas that drawing and pointer handling share. Each frame the UI is
// brought up to date once (layout groups, Transforms) and then read in draw order.
//
// Each walk covers one world's canvases: the one given, or the current engine's (none when no
// engine is running). The pointers in a UiElement are valid until the tree next changes; do not
// keep them across frames. Threading: main thread only.

#include <vector>

#include "engine/rendering/UiDrawList.h"
#include "engine/rendering/UiRect.h"
#include "engine/ui/UiMatrix.h"

namespace engine {

class Canvas;
class Graphic;
class Node;
class World;

struct UiElement {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  UiMatrix toScreen;           // the graphic's rect space → screen pixels (world canvas: its plane)
  UiRect rect;                 // in the graphic's own space
  UiClipRect clip;             // same space as toScreen's output; from the RectMasks above it
  int depth = 0;               // draw position within its canvas
  float alpha = 1;             // product of the GroupFades above it, 0..1
  bool blocksRaycasts = true;  // false: a GroupFade above lets pointers through
  float planeDepth = 0;        // world canvas: canvas units off its plane along the normal
};

class UiTree {
 public:
  // Turns faceCamera canvases to the current camera, then runs every active canvas's layout
  // groups and mirrors rectangles into Transforms.
  static void UpdateLayout(World& world);
  static void UpdateLayout();
  // Visible graphics of every active root canvas (overlay and world), in draw order (first drawn
  // first), appended to out; the elements of one canvas are consecutive.
  static void CollectVisible(const World& world, std::vector<UiElement>& out);
  // Whether screen point p falls on element e (clip, rectangle, the graphic's own test); a world
  // canvas's element is reached through the main camera's ray.
  static bool Hits(const UiElement& e, Vec2 p);
  // The same for a point already in e's canvas space (screen pixels, or a world canvas's plane).
  static bool HitsCanvasPoint(const UiElement& e, Vec2 canvasPoint);
};

}  // namespace engine
