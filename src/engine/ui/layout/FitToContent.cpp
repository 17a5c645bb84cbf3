/*
 * Resizes the node's own rectangle, one axis at a time, to the size LayoutUtility measures for its
 * content.
 */
#include "engine/ui/layout/FitToContent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace engine {

void FitToContent::OnEnabled() {
  JoinLayouts(node());
}

void FitToContent::OnDisabled() {
  LeaveLayouts(node());
}

// The width is applied before the height is measured, so order matters. A failed measure ends the
// call, leaving the remaining axis alone as well.
void FitToContent::SetLayout() {
  auto* self = RectTransform::Of(node());
  if (!self) return;
  const RectTransform::Axis axes[2] = {RectTransform::Axis::Horizontal, RectTransform::Axis::Vertical};
  const FitMode fits[2] = {horizontalFit, verticalFit};
  for (int i = 0; i < 2; ++i) {
    if (fits[i] != FitMode::PreferredSize) continue;
    float size = 0;
    if (!LayoutUtility::ContentPreferredSize(*self, axes[i], size)) {
      // The flag is never reset here, so a component warns once however many frames it runs.
      if (!*m_warned) {
        *m_warned = true;
        Log::Warning(
            "FitToContent on '{}' has nothing to measure: add a VerticalLayoutGroup or a Text to the same "
            "node, or set its fit modes to Unconstrained",
            node().name());
      }
      return;
    }
    self->SetSizeWithCurrentAnchors(axes[i], std::max(0.0f, size));
  }
}

}  // namespace engine
