/*
 * Stacks the active children from top to bottom. CalculateLayout measures them into m_items and
 * sets the preferred size, and SetLayout then places those items; MeasureContent stops after the
 * first step. Measuring is not passive: it may drive a child's width and run the layouts below it,
 * since heights can depend on width.
 */
#include "engine/ui/layout/VerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutPass.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace engine {

void VerticalLayoutGroup::OnEnabled() {
  JoinLayouts(node());
}

void VerticalLayoutGroup::OnDisabled() {
  LeaveLayouts(node());
}

// The gap and inner sizes are held at 0 or more: a 15 wide group with padding 10 on both sides has
// width 0, not -5.
VerticalLayoutGroup::Box VerticalLayoutGroup::ContentBox(const RectTransform& self) const {
  Box box;
  box.area = self.rect();
  box.pad = UsablePadding(*this, padding);
  box.gap = std::max(0.0f, UsableLength(*this, "spacing", spacing));
  box.width = std::max(0.0f, box.area.width - box.pad.left - box.pad.right);
  box.height = std::max(0.0f, box.area.height - box.pad.top - box.pad.bottom);
  return box;
}

// Starts from scratch on each call. The items hold plain pointers to the children's
// RectTransforms, so they are meant for use right after this.
void VerticalLayoutGroup::CalculateLayout() {
  auto& items = *m_items;
  items.clear();
  m_preferredWidth = m_preferredHeight = 0;
  auto* self = RectTransform::Of(node());
  if (!self) return;
  const Box box = ContentBox(*self);
  const UiRect& area = box.area;
  const float available = box.width;

  float widest = 0, stack = 0;
  for (const auto& child : node().children()) {
    if (!child->active()) continue;
    auto* rt = RectTransform::Of(*child);
    if (!rt) continue;
    UiRect r = rt->RectIn(area);
    Vec2 size{r.width, r.height};
    if (childControlWidth) {
      float preferred = LayoutUtility::PreferredSize(*rt, RectTransform::Axis::Horizontal);
      // Without forced expansion a child gets what it prefers up to the room there is: 250 in 180
      // becomes 180.
      size.x = childForceExpandWidth ? available : std::min(std::max(0.0f, preferred), available);
      // The width goes on now so that a wrapped text below is measured at the width it will get.
      if (size.x != r.width) {
        Vec2 pivot = rt->pivot();
        // Only the size matters at this point; the corner position is provisional until SetLayout
        // places the child.
        rt->SetDriven({0, 1}, {0, 1}, size, {pivot.x * size.x, -(1 - pivot.y) * size.y}, area);
        // A child that sizes its own height (a fitted box of wrapped text) measures again at the
        // new width now, rather than a frame late.
        if (!childControlHeight && !rt->parts().layouts.empty()) {
          LayoutPass::RunLayouts(*child);
          // The child's own layouts may have changed its height, so the one read before is out of
          // date.
          size.y = rt->RectIn(area).height;
        }
      }
    }
    if (childControlHeight)
      size.y = std::max(0.0f, LayoutUtility::PreferredSize(*rt, RectTransform::Axis::Vertical));
    // An expanded child's size.x is just the available width, which would make the group prefer
    // the width it already has, so the child is asked instead.
    widest = std::max(widest, childControlWidth && childForceExpandWidth
                                  ? LayoutUtility::PreferredSize(*rt, RectTransform::Axis::Horizontal)
                                  : size.x);
    // The gap goes between children, not before the first: heights 20 and 30 with gap 5 stack to
    // 55.
    stack += (items.empty() ? 0.0f : box.gap) + size.y;
    items.push_back({rt, size});
  }
  m_preferredWidth = widest + box.pad.left + box.pad.right;
  m_preferredHeight = stack + box.pad.top + box.pad.bottom;
}

bool VerticalLayoutGroup::MeasureContent(int axis, float& size) {
  // Both axes are worked out whichever one is asked for, as height depends on the widths.
  CalculateLayout();
  size = axis == 1 ? m_preferredHeight : m_preferredWidth;
  return true;
}

void VerticalLayoutGroup::SetLayout() {
  CalculateLayout();
  auto* self = RectTransform::Of(node());
  if (!self) return;
  const Box box = ContentBox(*self);
  // Takes the padding back off to get the bare stack height.
  const float stack = m_preferredHeight - box.pad.top - box.pad.bottom;

  int alignRow = static_cast<int>(childAlignment) / 3, alignColumn = static_cast<int>(childAlignment) % 3;
  float hFactor = alignColumn * 0.5f, vFactor = alignRow * 0.5f;
  // A stack of 60 in a height of 100, middle aligned, starts 20 below the top padding. One that is
  // too tall starts at the padding and runs past the bottom.
  float y = box.pad.top + std::max(0.0f, box.height - stack) * vFactor;  // from the top edge, downwards
  for (const Item& item : *m_items) {
    Vec2 size = item.size;
    float x = box.pad.left + std::max(0.0f, box.width - size.x) * hFactor;
    Vec2 pivot = item.rt->pivot();
    // With pivot (0, 1) this is simply (x, -y); other pivots add their share of the size.
    item.rt->SetDriven({0, 1}, {0, 1}, size, {x + pivot.x * size.x, -y - (1 - pivot.y) * size.y}, box.area);
    y += size.y + box.gap;
  }
}

}  // namespace engine
