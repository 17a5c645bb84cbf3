#pragma once
// Skeleton: a character's bones are ordinary nodes under its root; this finds and lists them.
// Results are pointers valid for the current frame only; keep Handles across frames.
// Threading: main thread only.

#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Node;

class Skeleton {
 public:
  // A '/' path is resolved from root (e.g. "Hips/Spine"); a plain name is searched depth-first
  // through root's subtree, root itself included, and the first match wins. Null when none.
  static Node* FindBone(Node& root, std::string_view nameOrPath);
  // Root and every node below it, depth-first in child order: a default bone order for a renderer.
  static std::vector<Handle<Node>> CollectBones(Node& root);
};

}  // namespace engine
