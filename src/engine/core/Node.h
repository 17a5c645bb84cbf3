#pragma once
// Node: one object of a scene. It has a name, an active flag, a physics layer, a tag, a transform,
// an ordered list of components and an ordered list of children, which it owns.
//
// A node belongs to a World (created with World::CreateNode or Instantiate) or to no world at all
// (a template's tree: it never runs hooks). Destroy nodes with World::Destroy; the node and its
// subtree go at the end of the frame.

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class Node final : public Object {
 public:
  // A node outside any world (a template). Use World::CreateNode for scene nodes.
  explicit Node(std::string name = "Node");
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  World* world() const { return m_world; }

  // Hierarchy.
  Node* parent() const { return m_parent; }
  const std::vector<std::unique_ptr<Node>>& children() const { return m_children; }
  std::size_t childCount() const { return m_children.size(); }
  Node* child(std::size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
  }
  // Moves this node under parent (nullptr: to the world's root). With worldPositionStays the
  // world position, rotation and scale are kept; otherwise the local values are.
  void SetParent(Node* parent, bool worldPositionStays = true);
  // Appends a tree that belongs to no world and no parent (a content loader's or a test's) as the
  // last child. In a world the tree joins it and runs its hooks.
  Node& AddChild(std::unique_ptr<Node> child);
  // A deep copy of this tree outside any world, with the same names: components copied, handles
  // and callback targets inside the tree pointing into the copy (through the copy hook, then each
  // component's RemapReferences).
  std::unique_ptr<Node> CloneTree() const;
  // Remaps a copied component's references; the reflection layer installs one that covers every
  // registered handle and callback-list member, so components need not list them by hand.
  using CopyHook = void (*)(Component& copy, const ObjectRemap& remap);
  static void SetCopyHook(CopyHook hook);
  // A direct child by name, or a path of names separated by '/'. Null when there is none.
  Node* Find(std::string_view path) const;
  bool IsChildOf(const Node& ancestor) const;
  Node& root();

  // Activation. A node is active in the tree when it and every ancestor are active; the flag is kept
  // up to date by SetActive and by every change of parent, so reading it costs nothing.
  bool active() const { return m_active; }
  bool activeInTree() const { return m_activeInTree; }
  // World::Destroy was asked for this node or one above it; it goes at the end of the frame.
  bool destroyRequested() const {
    for (const Node* n = this; n; n = n->m_parent)
      if (n->m_destroyRequested) return true;
    return false;
  }
  void SetActive(bool active);

  // Layer 0..31 (out-of-range values are logged and ignored); tag is free text, "Untagged" by default.
  int layer() const { return m_layer; }
  void SetLayer(int layer);
  const std::string& tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }

  // Kept when a scene is loaded in single mode. Only a root node can be kept; a child is moved to
  // the root first.
  void KeepAcrossSceneLoads();
  bool persistent() const { return m_persistent; }

  Transform& transform() { return m_transform; }
  const Transform& transform() const { return m_transform; }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  Component& AddComponentCopy(const Component& original);
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This node first, then its subtree depth-first; inactive nodes only when includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInTree()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& c : m_children)
      if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This node first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->m_parent)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class World;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInTree()) return;
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& c : m_children) c->CollectInChildren<T>(out, includeInactive);
  }

  void Attach(std::unique_ptr<Component> component);
  std::unique_ptr<Node> CopyInto(ObjectRemap& remap) const;
  std::unique_ptr<Node> DetachChild(Node& child);
  // Every change of m_parent goes through here, so that the activity flags below follow it.
  void LinkParent(Node* parent);
  void RefreshActiveInTree();

  World* m_world = nullptr;
  Node* m_parent = nullptr;
  std::vector<std::unique_ptr<Node>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
  Transform m_transform{*this};
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_active = true;
  bool m_activeInTree = true;  // m_active and the parent's m_activeInTree (true at a root)
  bool m_persistent = false;
  bool m_destroyRequested = false;
};

}  // namespace engine
