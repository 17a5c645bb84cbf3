/*
 * Owns a scene's node trees and drives their components' hooks. Trees enter through CreateNode or
 * Adopt; Reconcile compares each component's flags with its node's activity, runs the create,
 * enable and disable hooks, and queues the component for Start and the frame lists. RunStarts and
 * the passes then call started, enabled components in sorted order. Hooks can reenter this code,
 * so flags change before a hook is called, component loops run over registered lists, and handles
 * tell whether an object survived. Destruction runs hooks first, then Forget clears raw pointers,
 * and only then is the memory released.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/SequenceScheduler.h"

namespace engine {
namespace {

// Lower execution order first, ties by instance id: (order -10, id 7) precedes (0, 3), which
// precedes (0, 5).
bool ByOrder(const Component* a, const Component* b) {
  int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
  if (oa != ob) return oa < ob;
  return a->InstanceId() < b->InstanceId();
}

// Visits a node before its children. The children are listed after fn has run on the node, so
// those fn adds to it are visited too, but fn must not destroy a listed child, since the list
// holds raw pointers.
template <class Fn>
void ForEachNode(Node& node, Fn&& fn) {
  fn(node);
  // Snapshot: a hook may add children while we walk.
  std::vector<Node*> children;
  for (const auto& c : node.children()) children.push_back(c.get());
  for (Node* c : children) ForEachNode(*c, fn);
}

}  // namespace

// Registers a list for as long as it is walked: Forget leaves a null in it instead of shifting it,
// so the walk neither calls a component destroyed meanwhile nor skips or repeats a living one.
class World::Walk {
 public:
  Walk(World& world, std::vector<Component*>& list) : m_world(world) { m_world.m_walks.push_back(&list); }
  // Removes the last entry without looking at it, so walks must end in the reverse order of their
  // start; keep them as scoped locals, declared after the list they register.
  ~Walk() { m_world.m_walks.pop_back(); }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

 private:
  World& m_world;
};

// The counter is shared by all worlds, so a state type has the same slot number in each of them,
// and a world that never uses that type just has an empty slot or a shorter vector.
std::size_t detail::NextWorldStateIndex() {
  static std::size_t next = 0;
  return next++;
}

World::World(SequenceScheduler& scheduler) : m_scheduler(scheduler) {}

World::~World() {
  m_tearingDown = true;
  while (!m_roots.empty()) DestroyImmediate(*m_roots.back());
  // Subsystem state goes after the nodes whose components unregister from it, newest first.
  for (auto it = m_stateOrder.rbegin(); it != m_stateOrder.rend(); ++it) m_state[*it].reset();
}

Node& World::CreateNode(std::string name, Node* parent) {
  auto owned = std::make_unique<Node>(std::move(name));
  Node& node = *owned;
  node.m_world = this;
  if (parent && parent->world() == this) {
    owned->LinkParent(parent);
    parent->m_children.push_back(std::move(owned));
  } else {
    // A foreign parent is not an error for the caller: it still gets a valid node, placed at the
    // root.
    if (parent) Log::Error("CreateNode: the parent '{}' is not in this world; made a root", parent->name());
    m_roots.push_back(std::move(owned));
  }
  return node;
}

// Only links the tree in as a root; it neither sets the world nor runs hooks.
void World::AdoptRoot(std::unique_ptr<Node> node) {
  node->LinkParent(nullptr);
  m_roots.push_back(std::move(node));
}

// Hands ownership to the caller without running hooks, or returns null when the node is not a root
// of this world.
std::unique_ptr<Node> World::ReleaseRoot(Node& node) {
  auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& r) { return r.get() == &node; });
  if (it == m_roots.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  m_roots.erase(it);
  return owned;
}

Node* World::FindNode(std::string_view name) const {
  Node* found = nullptr;
  for (const auto& root : m_roots) {
    if (found) break;
    ForEachNode(*root, [&](Node& n) {
      // The walk of a root cannot stop early, so the !found test keeps the first match from being
      // replaced by a later one.
      if (!found && n.name() == name && n.activeInTree()) found = &n;
    });
  }
  return found;
}

// ---- hooks ----------------------------------------------------------------------------------

void World::Call(Component& c, Hook hook) {
  try {
    switch (hook) {
      case Hook::Create:
        c.OnCreate();
        break;
      case Hook::Enabled:
        c.OnEnabled();
        break;
      case Hook::Start:
        c.Start();
        break;
      case Hook::FixedUpdate:
        c.FixedUpdate();
        break;
      case Hook::Update:
        c.Update();
        break;
      case Hook::PostUpdate:
        c.PostUpdate();
        break;
      case Hook::Disabled:
        c.OnDisabled();
        break;
      case Hook::Destroyed:
        c.OnDestroyed();
        break;
    }
  } catch (const std::exception& e) {
    // Indexed by the enum value, so the names must stay in the order of Hook's enumerators. A
    // failing hook is logged and the pass goes on with the next component.
    static const char* names[] = {"OnCreate", "OnEnabled",  "Start",      "FixedUpdate",
                                  "Update",   "PostUpdate", "OnDisabled", "OnDestroyed"};
    Log::Error("{} on '{}': {} failed: {}", c.TypeName(), c.node().name(), names[static_cast<int>(hook)],
               e.what());
  }
}

void World::OnComponentAttached(Component& c) {
  c.m_createOrder = m_nextCreateOrder++;
}

void World::Reconcile(Node& subtree) {
  // The hooks run here may destroy nodes and components of this subtree at once.
  const Handle<Node> self(subtree);
  std::vector<Component*> components;
  for (const auto& c : subtree.components()) components.push_back(c.get());
  {
    Walk walk(*this, components);
    for (Component* c : components)
      if (c) Reconcile(*c);
  }
  if (!self) return;
  std::vector<Handle<Node>> children;
  for (const auto& child : subtree.children()) children.emplace_back(child.get());
  for (const auto& child : children)
    if (Node* n = child.Get()) Reconcile(*n);
}

void World::Reconcile(Component& c) {
  // A component outside this world is left alone, which is why Adopt must call SetWorld before it
  // reconciles a tree.
  if (!c.m_node || c.m_node->world() != this) return;
  Node& node = *c.m_node;
  if (node.activeInTree()) {
    if (!c.m_created) {
      if (m_batchDepth > 0) {
        // A component can be reconciled several times in one batch; it is queued once.
        if (std::find(m_batchQueue.begin(), m_batchQueue.end(), &c) == m_batchQueue.end())
          m_batchQueue.push_back(&c);
        return;
      }
      // Set before the call so that a Reconcile from inside OnCreate does not create it a second
      // time. A disabled component on an active node also gets OnCreate, just not OnEnabled.
      c.m_created = true;
      m_incoming.push_back(&c);
      const Handle<Component> alive(c);
      Call(c, Hook::Create);
      if (!alive) return;  // OnCreate destroyed it at once
    }
    // Read afresh, because OnCreate may have disabled the component or deactivated its node.
    bool should = c.m_enabled && node.activeInTree();
    if (should && !c.m_enabledNotified) {
      c.m_enabledNotified = true;
      if (!c.m_started && !c.m_queuedForStart) {
        c.m_queuedForStart = true;
        m_pendingStart.push_back(&c);
      }
      Call(c, Hook::Enabled);
    } else if (!should && c.m_enabledNotified) {
      c.m_enabledNotified = false;
      Call(c, Hook::Disabled);
    }
  } else {
    if (c.m_enabledNotified) {
      const Handle<Component> alive(c);
      c.m_enabledNotified = false;
      Call(c, Hook::Disabled);
      if (!alive) return;  // OnDisabled destroyed it at once
    }
    // Sequences stop when the node is inactive; the branch above, for a component disabled on an
    // active node, leaves them running.
    c.StopAllSequences();
  }
}

void World::EndBatch() {
  if (--m_batchDepth > 0) return;
  while (!m_batchQueue.empty()) {
    // The depth is 0 by now, so Reconcile runs the hooks instead of queuing again. Moving the
    // queue out keeps it fixed while hooks open batches of their own.
    auto queue = std::move(m_batchQueue);
    m_batchQueue.clear();
    std::stable_sort(queue.begin(), queue.end(), ByOrder);
    Walk walk(*this, queue);
    for (Component* c : queue)
      if (c) Reconcile(*c);
  }
}

bool World::Walking(const std::vector<Component*>& list) const {
  return std::find(m_walks.begin(), m_walks.end(), &list) != m_walks.end();
}

void World::MergeIncoming() {
  if (m_incoming.empty()) return;
  // A pass run from inside another leaves the newcomers for the next one.
  if (Walking(m_fixedUpdates) || Walking(m_updates) || Walking(m_postUpdates)) return;
  std::sort(m_incoming.begin(), m_incoming.end(), ByOrder);
  auto merge = [this](std::vector<Component*>& list, unsigned hook) {
    const std::size_t sorted = list.size();
    for (Component* c : m_incoming)
      if (c->frameHooks() & hook) list.push_back(c);
    // Both halves are sorted already, so merging is enough: orders [0, 10] with a newcomer 5
    // become [0, 10, 5], then [0, 5, 10].
    std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(sorted), list.end(), ByOrder);
  };
  merge(m_fixedUpdates, kFixedUpdateHook);
  merge(m_updates, kUpdateHook);
  merge(m_postUpdates, kPostUpdateHook);
  m_incoming.clear();
}

void World::RunStarts() {
  // Repeats until the queue is empty, so components enabled by a Start hook are started in this
  // same call.
  while (!m_pendingStart.empty()) {
    auto pending = std::move(m_pendingStart);
    m_pendingStart.clear();
    std::stable_sort(pending.begin(), pending.end(), ByOrder);
    Walk walk(*this, pending);
    for (Component* c : pending) {
      if (!c) continue;
      // Cleared before the checks below: a component disabled before its start is dropped here,
      // and Reconcile can queue it again when it is next enabled.
      c->m_queuedForStart = false;
      if (c->m_started || !c->enabledInTree()) continue;
      c->m_started = true;
      Call(*c, Hook::Start);
    }
  }
}

void World::RunPass(Hook hook, std::vector<Component*>& list) {
  MergeIncoming();
  {
    // The list does not grow during the pass: new components wait in m_incoming.
    Walk walk(*this, list);
    for (Component* c : list)
      if (c && c->m_started && c->enabledInTree()) Call(*c, hook);
  }
  // When the same pass runs nested, the outer one is still iterating the list, so the nulls are
  // left for it to remove.
  if (!Walking(list)) std::erase(list, nullptr);
}

void World::RunFixedUpdate() {
  RunPass(Hook::FixedUpdate, m_fixedUpdates);
}
void World::RunUpdate() {
  RunPass(Hook::Update, m_updates);
}
void World::RunPostUpdate() {
  RunPass(Hook::PostUpdate, m_postUpdates);
}

// ---- destruction ----------------------------------------------------------------------------

void World::Destroy(Node& node) {
  if (node.m_destroyRequested) return;
  node.m_destroyRequested = true;
  // Stored as a handle, so the object may be destroyed by other means before the flush.
  m_pendingDestroy.emplace_back(&node);
}

void World::Destroy(Component& component) {
  if (component.m_destroyRequested) return;
  component.m_destroyRequested = true;
  m_pendingDestroy.emplace_back(&component);
}

// Removes every raw pointer the world holds to these components. They must still be alive, as
// frameHooks() is called on them; nulls and duplicates in the input are harmless. The gathered
// hook bits spare the scan of frame lists that none of them can be in.
void World::Forget(const std::vector<Component*>& gone) {
  std::unordered_set<const Component*> set;
  unsigned hooks = 0;
  for (Component* c : gone)
    if (c) {
      set.insert(c);
      hooks |= c->frameHooks();
    }
  if (set.empty()) return;
  auto dead = [&](const Component* c) { return c && set.count(c) != 0; };
  for (std::vector<Component*>* walked : m_walks)
    for (Component*& c : *walked)
      if (dead(c)) c = nullptr;
  // A list being walked keeps its nulls until its pass ends; the others close up now.
  auto drop = [&](std::vector<Component*>& list, unsigned hook) {
    if ((hooks & hook) && !Walking(list)) std::erase_if(list, dead);
  };
  drop(m_fixedUpdates, kFixedUpdateHook);
  drop(m_updates, kUpdateHook);
  drop(m_postUpdates, kPostUpdateHook);
  std::erase_if(m_incoming, dead);
  std::erase_if(m_pendingStart, dead);
  std::erase_if(m_batchQueue, dead);
}

void World::DestroyImmediate(Node& node) {
  const Handle<Node> alive(node);
  auto collect = [&node](std::vector<Component*>& out) {
    ForEachNode(node, [&](Node& n) {
      for (const auto& c : n.components()) out.push_back(c.get());
    });
  };
  std::vector<Component*> components;
  collect(components);
  {
    // The hooks may destroy other parts of this tree, or all of it, at once.
    Walk walk(*this, components);
    for (std::size_t i = 0; i < components.size(); ++i) {
      if (Component* c = components[i]; c && c->m_enabledNotified) {
        c->m_enabledNotified = false;
        Call(*c, Hook::Disabled);
      }
      // Fetched from the list again, because OnDisabled may have destroyed the component and left
      // a null in its place.
      if (Component* c = components[i]) c->StopAllSequences();
    }
    // A second loop, so every OnDisabled in the tree comes before the first OnDestroyed.
    for (Component* c : components)
      if (c && c->m_created) {
        c->m_created = false;
        Call(*c, Hook::Destroyed);
      }
  }
  if (!alive) {
    Forget(components);
    return;
  }
  // Components the hooks added go with the tree too.
  collect(components);
  Forget(components);
  // A hook above may have moved the node; release it from wherever it now is.
  std::unique_ptr<Node> owned = node.parent() ? node.parent()->DetachChild(node) : ReleaseRoot(node);
  owned.reset();
}

void World::DestroyComponentNow(Component& c) {
  // Either hook may destroy the component's node at once, and the component with it.
  const Handle<Component> alive(c);
  if (c.m_enabledNotified) {
    c.m_enabledNotified = false;
    Call(c, Hook::Disabled);
  }
  if (!alive) return;
  c.StopAllSequences();
  if (c.m_created) {
    c.m_created = false;
    Call(c, Hook::Destroyed);
  }
  if (!alive) return;
  // Must come before the erase below, which frees the component while the world's lists could
  // still point to it.
  Forget({&c});
  Node& node = *c.m_node;
  auto it = std::find_if(node.m_components.begin(), node.m_components.end(),
                         [&](const auto& owned) { return owned.get() == &c; });
  if (it != node.m_components.end()) node.m_components.erase(it);
}

void World::FlushDestroyed() {
  // Hooks that run here may ask for more destruction; those go in the same flush.
  for (int round = 0; round < 64 && !m_pendingDestroy.empty(); ++round) {
    auto pending = std::move(m_pendingDestroy);
    m_pendingDestroy.clear();
    for (auto& handle : pending) {
      Object* object = handle.Get();
      if (!object) continue;  // already gone with a destroyed parent
      if (auto* node = dynamic_cast<Node*>(object))
        DestroyImmediate(*node);
      else if (auto* component = dynamic_cast<Component*>(object))
        DestroyComponentNow(*component);
    }
  }
}

void World::UnloadScene() {
  std::vector<Node*> doomed;
  for (const auto& root : m_roots)
    if (!root->persistent()) doomed.push_back(root.get());
  // Handles, because the hooks of one root may destroy another that is still to come. The copy is
  // needed as well, since each destruction changes m_roots.
  std::vector<Handle<Node>> handles(doomed.begin(), doomed.end());
  for (auto& h : handles)
    if (Node* n = h.Get()) DestroyImmediate(*n);
}

// ---- copies ---------------------------------------------------------------------------------

void World::SetWorld(Node& node) {
  node.m_world = this;
  // Numbers a node's components before those of its children, so creation order follows the
  // hierarchy.
  for (const auto& c : node.components()) OnComponentAttached(*c);
  for (const auto& child : node.children()) SetWorld(*child);
}

Node& World::Instantiate(const Node& original, Node* parent) {
  std::unique_ptr<Node> copy = original.CloneTree();
  copy->SetName(original.name() + "(Clone)");
  return Adopt(std::move(copy), parent);
}

Node& World::Adopt(std::unique_ptr<Node> tree, Node* parent) {
  // Makes Reconcile below only queue the components, so the whole tree is linked before any
  // OnCreate runs.
  Batch batch(*this);
  Node& node = *tree;
  SetWorld(node);
  if (parent && parent->world() == this) {
    tree->LinkParent(parent);
    parent->m_children.push_back(std::move(tree));
  } else {
    tree->LinkParent(nullptr);
    m_roots.push_back(std::move(tree));
  }
  Reconcile(node);
  return node;
}

Node& World::Instantiate(const Node& original, Vec3 position, Quat rotation, Node* parent) {
  // The batch inside Adopt takes the depth from 1 to 2 and back to 1, so hooks wait for this outer
  // one to close.
  Batch batch(*this);  // keep the copy's hooks until it stands where it belongs
  Node& node = Instantiate(original, parent);
  node.transform().SetPosition(position);
  node.transform().SetRotation(rotation);
  return node;
}

}  // namespace engine
