#pragma once
// LayoutController: a component that sizes its own rectangle or places its children when the
// layout rebuilds (LayoutPass, each frame before drawing and pointer handling). It registers
// in its RectTransform's parts while enabled; the rebuilder runs a subtree's controllers innermost
// first and, on one node, the self-sizing ones (phase 0) before the ones that place children.
//
// Threading: main thread only.

#include <cmath>
#include <string_view>

#include "engine/ui/layout/RectOffset.h"

namespace engine {

class Component;
class Node;

class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void SetLayout() = 0;
  // 0: sizes its own rectangle (fitters); 1: places the children (groups).
  virtual int LayoutPhase() const { return 1; }
  // The size this controller's content asks for along axis (0 = width, 1 = height), in canvas
  // units; false when it has no opinion on that axis (fitters, a flow group's width).
  virtual bool MeasureContent(int /*axis*/, float& /*size*/) { return false; }

 protected:
  // For the controller's OnEnabled / OnDisabled: joins or leaves the layouts of node's
  // RectTransform (nothing without one).
  void JoinLayouts(Node& node);
  void LeaveLayouts(Node& node);
  // A length as the layout uses it (spacing, a padding edge; canvas units): NaN or infinite (bad
  // content, a division by zero) counts as 0 and is reported once per group, naming its node and
  // the field, so a broken page says where it is wrong.
  static float UsableLength(const Component& group, std::string_view field, float value) {
    // Inline: every group asks several times a frame, and nearly always the value is fine.
    return std::isfinite(value) ? value : ReportUnusable(group, field, value);
  }
  static RectOffset UsablePadding(const Component& group, const RectOffset& padding);

 private:
  // Logs the bad value and returns the 0 the layout uses instead.
  static float ReportUnusable(const Component& group, std::string_view field, float value);
};

}  // namespace engine
