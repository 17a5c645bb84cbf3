#pragma once
// VerticalLayoutGroup: stacks the active children of its rectangle from the top padding down, one
// per row, in hierarchy order. Inactive children and children without a RectTransform take no
// room, so hiding the rows under a folded header closes the list up.
//
// Units: canvas units. padding insets the content area; spacing is the gap between two children
// (negative values act as 0). Width: with childControlWidth a child gets the content width when
// childForceExpandWidth is on, else its preferred width (LayoutUtility) capped at the content
// width; without it the child keeps its own width. Height: with childControlHeight a child gets its
// preferred height, else it keeps its own. childAlignment places narrower children horizontally
// and the whole stack vertically when it is shorter than the content area. Children's anchors are
// driven (upper-left corner); their pivots are kept.
//
// preferredHeight() is the stack plus the vertical padding: a FitToContent on the same node
// sizes the group to it (a scroll list's content). A child whose width the group changes and
// whose height its own fitter sets (a box of wrapped text) is measured again at the new width
// before it is placed, so it is never a frame behind.
//
//   list.AddComponent<engine::VerticalLayoutGroup>().spacing = 4;
//   list.AddComponent<engine::FitToContent>().verticalFit =
//   engine::FitToContent::FitMode::PreferredSize;
//
// Children move when the layout rebuilds (each frame before drawing and pointer handling, or
// LayoutPass::RebuildNow). Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/rendering/UiRect.h"
#include "engine/ui/graphics/TextLayout.h"
#include "engine/ui/layout/LayoutController.h"
#include "engine/ui/layout/RectOffset.h"

namespace engine {

class RectTransform;

class VerticalLayoutGroup : public Component, public LayoutController {
  SPINFORGE_COMPONENT_FULL(VerticalLayoutGroup, "Engine.VerticalLayoutGroup")

 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;

  VerticalLayoutGroup() = default;
  VerticalLayoutGroup(const VerticalLayoutGroup&) = default;

  // Sets the children's widths and measures them; SetLayout then places them.
  void CalculateLayout();
  void SetLayout() override;
  bool MeasureContent(int axis, float& size) override;
  // From the last CalculateLayout (canvas units, padding included).
  float preferredWidth() const { return m_preferredWidth; }
  float preferredHeight() const { return m_preferredHeight; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Item {
    RectTransform* rt;
    Vec2 size;
  };
  // The node's rectangle and, inside its padding, the room for the children (canvas units).
  struct Box {
    UiRect area;
    RectOffset pad;
    float gap = 0;
    float width = 0, height = 0;
  };
  Box ContentBox(const RectTransform& self) const;
  NotCopied<std::vector<Item>> m_items;
  float m_preferredWidth = 0, m_preferredHeight = 0;
};

}  // namespace engine
