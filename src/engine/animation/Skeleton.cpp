/*
 * Looks up one bone by path or by name, or lists a whole subtree; both recursive walks visit a
 * parent before its children.
 */
#include "engine/animation/Skeleton.h"

#include "engine/core/Node.h"

namespace engine {
namespace {

Node* FindByName(Node& node, std::string_view name) {
  if (node.name() == name) return &node;
  for (const auto& c : node.children())
    if (Node* found = FindByName(*c, name)) return found;
  return nullptr;
}

void Collect(Node& node, std::vector<Handle<Node>>& out) {
  out.emplace_back(node);
  for (const auto& c : node.children()) Collect(*c, out);
}

}  // namespace

Node* Skeleton::FindBone(Node& root, std::string_view nameOrPath) {
  // Refused before the search, which would otherwise return the first node that has no name.
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) return root.Find(nameOrPath);
  return FindByName(root, nameOrPath);
}

std::vector<Handle<Node>> Skeleton::CollectBones(Node& root) {
  std::vector<Handle<Node>> out;
  Collect(root, out);
  return out;
}

}  // namespace engine
