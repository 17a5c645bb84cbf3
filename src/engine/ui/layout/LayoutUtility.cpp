#include "engine/ui/layout/LayoutUtility.h"

#include <cmath>

#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/LayoutController.h"

namespace engine {

bool LayoutUtility::ContentPreferredSize(RectTransform& rt, RectTransform::Axis axis, float& size) {
  // Read from what the node's components registered while enabled: this runs for every row of
  // every list each frame, too often for type lookups.
  const auto& parts = rt.parts();
  int a = axis == RectTransform::Axis::Vertical ? 1 : 0;
  for (LayoutController* l : parts.layouts)
    if (l->MeasureContent(a, size)) {
      if (!std::isfinite(size)) size = 0;
      return true;
    }
  for (Graphic* g : parts.graphics) {
    if (g->TypeName() != Text::StaticTypeName()) continue;
    auto* text = static_cast<Text*>(g);
    size = a == 1 ? text->preferredHeight() : text->preferredWidth();
    if (!std::isfinite(size)) size = 0;
    return true;
  }
  return false;
}

float LayoutUtility::PreferredSize(RectTransform& rt, RectTransform::Axis axis) {
  float size = 0;
  if (ContentPreferredSize(rt, axis, size)) return size;
  Vec2 s = rt.size();
  return axis == RectTransform::Axis::Vertical ? s.y : s.x;
}

}  // namespace engine
