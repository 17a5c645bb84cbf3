#pragma once
// World: the nodes of the running scene and of the objects kept across scene loads, and the
// machinery that runs their components' hooks (see Component.h for what runs when).
//
// Structural changes are safe at any time: components created during a pass first run in a
// later pass, destruction is deferred to the end of the frame, and the passes walk lists that
// nothing inserts into while they run. A component destroyed at once during a pass (DestroyImmediate,
// a scene unload) is not called again by it.
//
// Each frame hook has its own list, ordered like every hook (ExecutionOrder, then creation), of the
// components whose type declares that hook (Component::frameHooks()): a pass walks only those.
//
// Threading: main thread only. Owned by the Engine.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class SequenceScheduler;

namespace detail {
// A small number per state type, handed out on first use; it indexes a world's state slots.
std::size_t NextWorldStateIndex();
template <class T>
std::size_t WorldStateIndex() {
  static const std::size_t index = NextWorldStateIndex();
  return index;
}
}  // namespace detail

class World {
 public:
  explicit World(SequenceScheduler& scheduler);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Node& CreateNode(std::string name = "Node", Node* parent = nullptr);

  // Deep copy of a node tree (a scene node or a template outside any world). The copy's name is
  // the original's followed by "(Clone)"; handles inside the tree point into the copy; its local
  // position, rotation and scale are the original's, under parent (or at the root).
  Node& Instantiate(const Node& original, Node* parent = nullptr);
  Node& Instantiate(const Node& original, Vec3 position, Quat rotation, Node* parent = nullptr);

  // Moves a tree built outside any world (by a content loader) into this world under parent (or at
  // the root) and runs its hooks as a batch. The tree keeps its names; nothing is copied.
  Node& Adopt(std::unique_ptr<Node> tree, Node* parent = nullptr);

  // Deferred to the end of the frame; asking twice is harmless.
  void Destroy(Node& node);
  void Destroy(Component& component);
  // Now, with hooks. For the engine itself (scene unload, shutdown), tests, and a split that must
  // leave a node's component list right at once (cutting a character in two). Never from inside
  // one of the component's own hooks, nor while a physics step reports contacts.
  void DestroyImmediate(Node& node);
  void DestroyImmediate(Component& component) { DestroyComponentNow(component); }

  // The world's own copy of a subsystem's state (the cameras it draws with, its physics world, its
  // canvases, its scene-wide singletons): made on first use, default-constructed, and destroyed with
  // the world after every node has gone, in the reverse order of first use. Two worlds never share
  // one, so a test's world and its fixture's, or a benchmark and a preview, never see each other.
  //
  //   auto& cameras = node().world()->State<CameraRegistry>();
  //
  // T must be default-constructible. Do not ask for new state while the world is being destroyed.
  template <class T>
  T& State() {
    const std::size_t index = detail::WorldStateIndex<T>();
    if (index >= m_state.size()) m_state.resize(index + 1);
    if (!m_state[index]) {
      m_state[index] = std::make_unique<StateSlot<T>>();
      m_stateOrder.push_back(index);
    }
    return static_cast<StateSlot<T>&>(*m_state[index]).value;
  }
  // The state if the world has made it, or null; never makes it.
  template <class T>
  T* FindState() const {
    const std::size_t index = detail::WorldStateIndex<T>();
    if (index >= m_state.size() || !m_state[index]) return nullptr;
    return &static_cast<StateSlot<T>&>(*m_state[index]).value;
  }

  const std::vector<std::unique_ptr<Node>>& roots() const { return m_roots; }
  SequenceScheduler& scheduler() const { return m_scheduler; }

  // First component of type T on a node that is active in the hierarchy, in hierarchy order
  // (roots in creation order, then depth-first). Null when there is none.
  template <class T>
  T* FindFirstActive() const {
    for (const auto& root : m_roots)
      if (T* t = root->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAllActive() const {
    std::vector<T*> out;
    for (const auto& root : m_roots) {
      auto found = root->GetComponentsInChildren<T>();
      out.insert(out.end(), found.begin(), found.end());
    }
    return out;
  }
  // First active node with this name, depth-first from the roots.
  Node* FindNode(std::string_view name) const;

  // While a batch is open, newly active components are collected and run their OnCreate and
  // OnEnabled only when the outermost batch closes, in execution order. Scene loads and
  // Instantiate open one.
  class Batch {
   public:
    explicit Batch(World& world) : m_world(world) { ++m_world.m_batchDepth; }
    ~Batch() { m_world.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    World& m_world;
  };

  // Frame passes, called by the Engine in its frame order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunPostUpdate();
  void FlushDestroyed();
  // Destroys every root not kept across loads, now.
  void UnloadScene();

  // Internal: brings a component's hook state in line with its node's activity.
  void Reconcile(Node& subtree);
  void Reconcile(Component& component);
  void OnComponentAttached(Component& component);
  void AdoptRoot(std::unique_ptr<Node> node);
  std::unique_ptr<Node> ReleaseRoot(Node& node);

 private:
  enum class Hook { Create, Enabled, Start, FixedUpdate, Update, PostUpdate, Disabled, Destroyed };
  class Walk;
  void Call(Component& c, Hook hook);
  void EndBatch();
  void MergeIncoming();
  bool Walking(const std::vector<Component*>& list) const;
  void Forget(const std::vector<Component*>& gone);
  void DestroyComponentNow(Component& component);
  void RunPass(Hook hook, std::vector<Component*>& list);
  void SetWorld(Node& node);

  struct StateSlotBase {
    virtual ~StateSlotBase() = default;
  };
  template <class T>
  struct StateSlot final : StateSlotBase {
    T value{};
  };

  SequenceScheduler& m_scheduler;
  // Declared before the roots so that it is still there while they are torn down.
  std::vector<std::unique_ptr<StateSlotBase>> m_state;  // by detail::WorldStateIndex<T>()
  std::vector<std::size_t> m_stateOrder;                // indices in order of first use
  std::vector<std::unique_ptr<Node>> m_roots;
  // Created components whose type declares the hook, sorted by (execution order, creation order).
  std::vector<Component*> m_fixedUpdates;
  std::vector<Component*> m_updates;
  std::vector<Component*> m_postUpdates;
  std::vector<Component*> m_incoming;  // created since the last pass
  std::vector<Component*> m_pendingStart;
  std::vector<Component*> m_batchQueue;
  std::vector<Handle<Object>> m_pendingDestroy;
  // Lists being walked now (innermost last); a component destroyed meanwhile leaves a null in them.
  std::vector<std::vector<Component*>*> m_walks;
  int m_batchDepth = 0;
  std::uint64_t m_nextCreateOrder = 1;
  bool m_tearingDown = false;
};

}  // namespace engine
