/*
 * Keeps each controller listed with its node's RectTransform while enabled, and replaces unusable
 * lengths with 0.
 */
#include "engine/ui/layout/LayoutController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/NodeNameOf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Stores a plain pointer without checking for duplicates, so each join needs a leave before the
// controller goes away. List order is also the running order within a phase.
void LayoutController::JoinLayouts(Node& node) {
  if (auto* rt = RectTransform::Of(node)) rt->mutableParts().layouts.push_back(this);
}

void LayoutController::LeaveLayouts(Node& node) {
  if (auto* rt = RectTransform::Of(node)) std::erase(rt->mutableParts().layouts, this);
}

float LayoutController::ReportUnusable(const Component& group, std::string_view field, float value) {
  // Layouts run every frame: once per group and field, not once a frame.
  Log::WarningOnce("{} on '{}': {} is {}; it must be a number of canvas units. Using 0", group.TypeName(),
                   NodeNameOf(group), field, value);
  return 0;
}

// Edges are checked one by one: a NaN left becomes 0 and the others stay. Negative edges pass
// through unchanged.
RectOffset LayoutController::UsablePadding(const Component& group, const RectOffset& padding) {
  return {
      UsableLength(group, "padding.left", padding.left), UsableLength(group, "padding.right", padding.right),
      UsableLength(group, "padding.top", padding.top), UsableLength(group, "padding.bottom", padding.bottom)};
}

}  // namespace engine
