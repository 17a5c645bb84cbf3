#pragma once
// LayoutUtility: the preferred size of an element, as layout groups and size fitters measure it.
//
//   own content   a layout group on the node (a VerticalLayoutGroup: its children, spacing and
//                 padding; a FlowLayoutGroup: its rows' height), else a Text (its unwrapped width,
//                 and its height wrapped to the current width)
//   otherwise     the rectangle's current size
// Units: canvas units. Measuring a vertical group applies its child widths first, so wrapped texts
// below it are measured at the width they will get. Threading: main thread only.

#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutUtility {
 public:
  static float PreferredSize(RectTransform& rt, RectTransform::Axis axis);
  // Only what the node's own content asks for; false when nothing on the node measures it.
  static bool ContentPreferredSize(RectTransform& rt, RectTransform::Axis axis, float& size);
};

}  // namespace engine
