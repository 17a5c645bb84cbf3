/*
 * Packs the active children into rows and drives their positions. SetLayout gathers child sizes,
 * fills rows greedily, totals their height, optionally resizes the group, and then places each
 * child. Measuring the height runs that same pass, so it moves the children too.
 */
#include "engine/ui/layout/FlowLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The size is taken before any child is driven, and both the packing and the placing use it.
struct Item {
  RectTransform* rt;
  Vec2 size;
};

// A half-open range of items; width includes the gaps between them, height is that of the tallest.
struct Row {
  std::size_t first = 0, end = 0;
  float width = 0, height = 0;
};

}  // namespace

void FlowLayoutGroup::OnEnabled() {
  JoinLayouts(node());
}

void FlowLayoutGroup::OnDisabled() {
  LeaveLayouts(node());
}

bool FlowLayoutGroup::MeasureContent(int axis, float& size) {
  // Width is an input to the packing, so there is no answer for the horizontal axis.
  if (axis != 1) return false;
  SetLayout();
  size = m_contentHeight;
  return true;
}

void FlowLayoutGroup::SetLayout() {
  auto* self = RectTransform::Of(node());
  if (!self) return;
  const RectOffset pad = UsablePadding(*this, padding);
  float gapX = std::max(0.0f, UsableLength(*this, "spacing.x", spacing.x));
  float gapY = std::max(0.0f, UsableLength(*this, "spacing.y", spacing.y));
  UiRect area = self->rect();
  float available = std::max(0.0f, area.width - pad.left - pad.right);

  std::vector<Item> items;
  for (const auto& child : node().children()) {
    if (!child->active()) continue;
    auto* rt = RectTransform::Of(*child);
    if (!rt) continue;
    UiRect r = rt->RectIn(area);
    items.push_back({rt, {r.width, r.height}});
  }

  std::vector<Row> rows;
  for (std::size_t i = 0; i < items.size(); ++i) {
    float w = items[i].size.x;
    // With 100 available and gap 10, widths 40, 40 and 30 give a row of 90, then 130 would
    // overflow and the third child opens a new row. The small tolerance stops rounding from
    // splitting an exact fit.
    if (rows.empty() ||
        (rows.back().end > rows.back().first && rows.back().width + gapX + w > available + 1e-3f)) {
      rows.push_back({i, i, 0, 0});
    }
    Row& row = rows.back();
    row.width += (row.end > row.first ? gapX : 0.0f) + w;
    row.height = std::max(row.height, items[i].size.y);
    row.end = i + 1;
  }

  float rowsHeight = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) rowsHeight += rows[r].height + (r > 0 ? gapY : 0.0f);
  m_rows = static_cast<int>(rows.size());
  m_contentHeight = rowsHeight + pad.top + pad.bottom;
  if (fitHeightToContent) {
    self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, m_contentHeight);
    // Read again because the children are placed against the resized rectangle.
    area = self->rect();
  }

  int alignRow = static_cast<int>(childAlignment) / 3, alignColumn = static_cast<int>(childAlignment) % 3;
  // Left, centre and right become 0, 0.5 and 1, as do top, middle and bottom.
  float hFactor = alignColumn * 0.5f, vFactor = alignRow * 0.5f;
  float availableHeight = std::max(0.0f, area.height - pad.top - pad.bottom);
  float y = pad.top + std::max(0.0f, availableHeight - rowsHeight) * vFactor;  // from the top edge, downwards
  for (const Row& row : rows) {
    float x = pad.left + (available - row.width) * hFactor;
    if (row.width > available) x = pad.left;  // a lone child wider than the group starts at the padding
    for (std::size_t i = row.first; i < row.end; ++i) {
      RectTransform* rt = items[i].rt;
      Vec2 size = items[i].size;
      float childY = y + (row.height - size.y) * vFactor;
      Vec2 pivot = rt->pivot();
      // The position is the pivot's offset from the upper-left corner, with y negative downwards.
      // A 40 by 20 child with a centred pivot at x 10 and childY 5 gets (30, -15).
      rt->SetDriven({0, 1}, {0, 1}, size, {x + pivot.x * size.x, -childY - (1 - pivot.y) * size.y}, area);
      x += size.x + gapX;
    }
    y += row.height + gapY;
  }
}

}  // namespace engine
