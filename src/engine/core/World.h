#pragma once
// World: the nodes of the running scene and of the objects kept across scene loads, and the
// machinery that runs their components' hooks (see Component.h for what runs when).
//
// Structural changes are safe at any time: components created during a pass first run in a
// later pass, destruction is deferred to the end of the frame, and the passes walk lists that
// nothing inserts into while they run.
//
// Threading: main thread only. Owned by the Engine.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class SequenceScheduler;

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
  // Now, with hooks. For the engine itself (scene unload, shutdown) and tests.
  void DestroyImmediate(Node& node);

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
  void Call(Component& c, Hook hook);
  void EndBatch();
  void MergeIncoming();
  void Forget(const std::vector<Component*>& gone);
  void DestroyComponentNow(Component& component);
  void RunPass(Hook hook);
  void SetWorld(Node& node);

  SequenceScheduler& m_scheduler;
  std::vector<std::unique_ptr<Node>> m_roots;
  std::vector<Component*> m_live;      // created, sorted by (execution order, creation order)
  std::vector<Component*> m_incoming;  // created since the last pass
  std::vector<Component*> m_pendingStart;
  std::vector<Component*> m_batchQueue;
  std::vector<Handle<Object>> m_pendingDestroy;
  int m_batchDepth = 0;
  std::uint64_t m_nextCreateOrder = 1;
  bool m_tearingDown = false;
};

}  // namespace engine
