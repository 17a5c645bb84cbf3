#include "engine/ui/layout/LayoutPass.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutController.h"

namespace engine {

namespace {

// A world canvas below another canvas's root is a root of its own, rebuilt on its own.
bool SeparateRoot(Node& node) {
  auto* rt = RectTransform::Of(node);
  return rt && rt->parts().canvas && rt->parts().canvas->isWorldSpace();
}

void RunGroups(Node& node, bool top = true) {
  if (!node.active() || (!top && SeparateRoot(node))) return;
  for (const auto& child : node.children()) RunGroups(*child, false);
  if (auto* rt = RectTransform::Of(node)) {
    if (rt->parts().layouts.empty()) return;
    auto layouts = rt->parts().layouts;  // a layout may enable or disable others
    // Fitters size the node before its groups place the children inside it.
    for (LayoutController* l : layouts)
      if (l->LayoutPhase() == 0) l->SetLayout();
    for (LayoutController* l : layouts)
      if (l->LayoutPhase() != 0) l->SetLayout();
  }
}

void Sync(Node& node, const UiRect& parentRect, bool top) {
  if (!node.active() || (!top && SeparateRoot(node))) return;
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

void LayoutPass::RebuildNow(RectTransform& root) {
  if (root.attached()) RebuildSubtree(root.node());
}

void LayoutPass::RunLayouts(Node& node) {
  RunGroups(node);
}

void LayoutPass::RebuildSubtree(Node& node) {
  RunGroups(node);
  Sync(node, {}, true);
}

}  // namespace engine
