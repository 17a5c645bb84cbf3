#pragma once
// FlowLayoutGroup: places the active children of its rectangle in rows, left to right, starting a
// new row when the next child would pass the right padding; rows go downwards from the top
// padding. Children keep their own size; their anchors and pivot-relative position are driven
// (anchors are set to the upper-left corner). Inactive children and children without a
// RectTransform take no room.
//
// Units: canvas units. padding insets the content area (top is the room above the first row);
// spacing is the gap between children in a row (x) and between rows (y). childAlignment places
// each row horizontally and the block of rows vertically inside the content area, and each child
// vertically inside its row. With fitHeightToContent the group's own height becomes the rows'
// height plus the vertical padding (for boxes stacked in a list).
//
// Children move when the layout rebuilds: every frame before drawing and pointer handling, or at
// once through LayoutPass::RebuildNow. Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/graphics/TextLayout.h"
#include "engine/ui/layout/LayoutController.h"
#include "engine/ui/layout/RectOffset.h"

namespace engine {

class RectTransform;

class FlowLayoutGroup : public Component, public LayoutController {
  SPINFORGE_COMPONENT_FULL(FlowLayoutGroup, "Engine.FlowLayoutGroup")

 public:
  RectOffset padding;
  Vec2 spacing{0, 0};
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool fitHeightToContent = false;

  FlowLayoutGroup() = default;
  FlowLayoutGroup(const FlowLayoutGroup&) = default;

  // Lays out the direct children now (nested groups are the rebuilder's business).
  void SetLayout() override;
  // Height only: the rows at the current width (lays them out to know).
  bool MeasureContent(int axis, float& size) override;
  // Height of the rows at the current width, padding included (canvas units).
  float contentHeight() const { return m_contentHeight; }
  int rowCount() const { return m_rows; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  float m_contentHeight = 0;
  int m_rows = 0;
};

}  // namespace engine
