/*
 * Lays out a node's subtree in two passes: layout groups run from the leaves up, then the
 * resulting rectangles are written to the Transforms from the top down. A node that is switched
 * off is skipped with all that hangs below it.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Node.h"
#include "engine/ui/FlowLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void RunGroups(Node& node) {
  if (!node.activeSelf()) return;
  // Children first, so an outer group works with inner groups that are already laid out.
  for (const auto& child : node.children()) RunGroups(*child);
  if (auto* rt = RectTransform::Of(node)) {
    auto groups = rt->parts().groups;  // a group's layout may enable or disable others
    for (FlowLayoutGroup* group : groups) group->SetLayout();
  }
}

void Sync(Node& node, const UiRect& parentRect, bool top) {
  if (!node.activeSelf()) return;
  UiRect rect = parentRect;
  if (auto* rt = RectTransform::Of(node)) {
    if (top) {
      rt->SyncTransform();
      rect = rt->rect();
    } else {
      rt->SyncTransformIn(parentRect);
      rect = rt->RectIn(parentRect);
    }
  }
  for (const auto& child : node.children()) Sync(*child, rect, false);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  if (root.attached()) RebuildSubtree(root.node());
}

void LayoutRebuilder::RebuildSubtree(Node& node) {
  RunGroups(node);
  Sync(node, {}, true);
}

}  // namespace engine
