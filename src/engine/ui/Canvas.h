#pragma once
// Canvas: the root of a tree of UI elements drawn over the screen (screen-space overlay). Its node
// needs a RectTransform; the canvas sizes it to the screen in canvas units and places it so that
// canvas units map to screen pixels through scaleFactor().
//
// Scaling: ConstantPixelSize uses constantScaleFactor; ScaleWithScreenSize compares the screen with
// referenceResolution and blends the width and height ratios by matchWidthOrHeight (0 = match width,
// 1 = match height) in log space, so a layout authored for 1080×1920 keeps its proportions on any
// phone:   scale = 2 ^ lerp(log2(w / refW), log2(h / refH), match)
//
// Draw order: canvases by sortOrder (lower first, equal in the order they were enabled), then
// their elements in hierarchy order; the UI raycast uses the reverse. A Canvas below another
// canvas's root is part of that canvas (no separate sorting).
//
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
  SPINFORGE_COMPONENT_FULL(Canvas, "Engine.Canvas")

 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  float constantScaleFactor = 1;       // > 0; bad values are logged and taken as 1
  Vec2 referenceResolution{800, 600};  // pixels, both > 0
  float matchWidthOrHeight = 0;        // 0..1, clamped
  int sortOrder = 0;

  Canvas() = default;
  Canvas(const Canvas& other)
      : Component(other),
        scaleMode(other.scaleMode),
        constantScaleFactor(other.constantScaleFactor),
        referenceResolution(other.referenceResolution),
        matchWidthOrHeight(other.matchWidthOrHeight),
        sortOrder(other.sortOrder) {}

  // Screen pixels per canvas unit, from the current screen and the settings above.
  float scaleFactor() const;
  // A canvas under another canvas's root belongs to that one.
  bool isRootCanvas() const;
  RectTransform* rectTransform() const;

  // Root canvases that are active and enabled, in draw order (lowest sortOrder first).
  static std::vector<Canvas*> ActiveRootCanvases();

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::uint64_t m_enableOrder = 0;
};

}  // namespace engine
