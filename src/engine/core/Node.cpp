/*
 * Keeps the scene tree: who owns each node, which nodes are active, and how trees are moved,
 * searched and copied. A parent owns its children through unique_ptr, while m_parent is a plain
 * back pointer that LinkParent sets together with the cached activity flags. Changes to a node
 * inside a world finish the tree's own bookkeeping first and then call the World. Copying runs in
 * two passes: CopyInto builds the new tree and records each original with its copy, then RemapTree
 * redirects references using that record.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Node::Node(std::string name) : Object(std::move(name)) {}

Node::~Node() {
  // Children before components, so nothing below sees a half-destroyed parent.
  m_children.clear();
  // Cleared by hand because m_transform is declared after m_components and would otherwise be
  // destroyed first, leaving component destructors with a dead transform.
  m_components.clear();
}

void Node::RefreshActiveInTree() {
  const bool now = m_active && (!m_parent || m_parent->m_activeInTree);
  // The children's flags follow from this one: nothing below changes when it does not.
  if (now == m_activeInTree) return;
  m_activeInTree = now;
  for (const auto& c : m_children) c->RefreshActiveInTree();
}

void Node::LinkParent(Node* parent) {
  m_parent = parent;
  RefreshActiveInTree();
}

void Node::SetActive(bool active) {
  if (m_active == active) return;
  m_active = active;
  // The flags of the whole subtree are settled before the world is called, so Reconcile reads
  // current values.
  RefreshActiveInTree();
  if (m_world) m_world->Reconcile(*this);
}

void Node::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("node '{}': layer {} is outside 0..31; the layer stays {}", name(), layer, m_layer);
    return;
  }
  m_layer = layer;
}

Node& Node::root() {
  Node* n = this;
  while (n->m_parent) n = n->m_parent;
  return *n;
}

// The walk starts at this node, so a node counts as a child of itself; SetParent relies on that to
// refuse parenting a node to itself.
bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* n = this; n; n = n->m_parent)
    if (n == &ancestor) return true;
  return false;
}

// Each path part takes the first child of that name and never backtracks: with two children "a" of
// which only the second has "b", "a/b" gives null. An empty path also gives null, while a trailing
// slash is ignored.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty() && current) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& c : current->m_children)
      if (c->name() == part) {
        next = c.get();
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Node*>(current);
}

std::unique_ptr<Node> Node::DetachChild(Node& child) {
  auto it =
      std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == m_children.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  m_children.erase(it);
  // Without a parent the node's activity depends on its own flag alone, so it may briefly read as
  // active until it is linked again.
  owned->LinkParent(nullptr);
  return owned;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == m_parent) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("node '{}' cannot become a child of its own descendant '{}'", name(), parent->name());
    return;
  }
  if (parent && parent->m_world != m_world) {
    Log::Error("node '{}' cannot be parented to '{}' of another world", name(), parent->name());
    return;
  }
  // Checked before anything is detached, because a detached node with no world would have no owner
  // to receive it.
  if (!parent && !m_world) {
    Log::Error("node '{}' is outside any world and has no root to move to; SetParent ignored", name());
    return;
  }
  // The world pose must be read while the old parent is still linked; after the move the same
  // calls would answer relative to the new one.
  Vec3 pos = m_transform.position();
  Quat rot = m_transform.rotation();
  Vec3 scale = m_transform.lossyScale();

  // From here until it is handed on, self is the sole owner of this node, so returning early while
  // it is set would destroy the object whose method is running.
  std::unique_ptr<Node> self;
  if (m_parent) {
    self = m_parent->DetachChild(*this);
  } else if (m_world) {
    self = m_world->ReleaseRoot(*this);
  }
  if (!self) {
    Log::Error("node '{}' has no owner to move it from; SetParent ignored", name());
    return;
  }
  if (parent) {
    self->LinkParent(parent);
    parent->m_children.push_back(std::move(self));
    // Only roots can be persistent, so moving under a parent drops the flag.
    m_persistent = false;
  } else {
    m_world->AdoptRoot(std::move(self));
  }
  if (worldPositionStays) {
    m_transform.SetPosition(pos);
    m_transform.SetRotation(rot);
    Vec3 parentScale = parent ? parent->transform().lossyScale() : Vec3::One();
    // A world scale of 3 under a parent scale of 2 gives a local 1.5. Under a zero parent scale no
    // local value can restore the world scale, so it is used unchanged.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    m_transform.SetLocalScale(
        {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y), safeDiv(scale.z, parentScale.z)});
  }
  if (m_world) m_world->Reconcile(*this);
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
  assert(child && !child->m_parent && !child->m_world && "AddChild takes a tree outside any world");
  // Inside a world the whole job, linking included, is left to the World; the lines below serve
  // only trees outside one.
  if (m_world) return m_world->Adopt(std::move(child), this);
  Node& ref = *child;
  child->LinkParent(this);
  m_children.push_back(std::move(child));
  return ref;
}

void Node::KeepAcrossSceneLoads() {
  if (m_parent) SetParent(nullptr, true);
  m_persistent = true;
}

void Node::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.m_node = this;
  // The component has its node and its place in the list before the world hears of it, so code
  // called from there can already find it.
  m_components.push_back(std::move(component));
  if (m_world) {
    m_world->OnComponentAttached(c);
    m_world->Reconcile(c);
  }
}

// The copy keeps a null m_world, and neither the persistent flag nor a pending destroy request is
// carried over. References inside the copied components are not redirected here.
std::unique_ptr<Node> Node::CopyInto(ObjectRemap& remap) const {
  auto copy = std::make_unique<Node>(name());
  remap.Add(this, copy.get());
  copy->m_active = m_active;
  copy->RefreshActiveInTree();  // a root until its parent's copy links it
  copy->m_layer = m_layer;
  copy->m_tag = m_tag;
  copy->m_transform.CopyLocalFrom(m_transform);
  for (const auto& c : m_components) {
    std::unique_ptr<Component> cc = c->Clone();
    remap.Add(c.get(), cc.get());
    cc->m_node = copy.get();
    copy->m_components.push_back(std::move(cc));
  }
  for (const auto& child : m_children) {
    std::unique_ptr<Node> cc = child->CopyInto(remap);
    cc->LinkParent(copy.get());
    copy->m_children.push_back(std::move(cc));
  }
  return copy;
}

namespace {
Node::CopyHook g_copyHook = nullptr;

void RemapTree(Node& node, const ObjectRemap& remap) {
  for (const auto& c : node.components()) {
    // The hook goes first, so a component's own RemapReferences has the last word.
    if (g_copyHook) g_copyHook(*c, remap);
    c->RemapReferences(remap);
  }
  for (const auto& child : node.children()) RemapTree(*child, remap);
}
}  // namespace

void Node::SetCopyHook(CopyHook hook) {
  g_copyHook = hook;
}

std::unique_ptr<Node> Node::CloneTree() const {
  ObjectRemap remap;
  std::unique_ptr<Node> copy = CopyInto(remap);
  // This waits for the complete tree, since a component may refer to a node or component that is
  // copied after it.
  RemapTree(*copy, remap);
  return copy;
}

// No ObjectRemap is involved, unlike in CloneTree, so references in the copy stay as Clone left
// them.
Component& Node::AddComponentCopy(const Component& original) {
  std::unique_ptr<Component> copy = original.Clone();
  Component& ref = *copy;
  Attach(std::move(copy));
  return ref;
}

}  // namespace engine
