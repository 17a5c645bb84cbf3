#pragma once
// LayoutPass: runs the layout groups of a subtree now instead of at the next frame, for code
// that reads positions right after changing what a group holds.
//
//   box->AddChild(std::move(widget));
//   engine::LayoutPass::RebuildNow(*box->GetComponent<engine::RectTransform>());
//
// Groups run innermost first (a group that fits its height to its content is sized before the
// group holding it places it). Threading: main thread only.

namespace engine {

class Node;
class RectTransform;

class LayoutPass {
 public:
  static void RebuildNow(RectTransform& root);
  // Every layout group under node (itself included), innermost first, then the node's
  // RectTransforms mirrored into their Transforms. Inactive subtrees are skipped.
  static void RebuildSubtree(Node& node);
  // Only the layout groups and fitters under node (itself included), innermost first: for a group
  // that has just given a child a new width, so the child's own fitters measure at that width.
  static void RunLayouts(Node& node);
};

}  // namespace engine
