#pragma once
// Component: a behaviour on a node. The engine calls its hooks; what exists at each:
//
//   OnCreate      once, the first time the node is active in the hierarchy. The node, its other
//                 components and its children exist; other components may not have run OnCreate
//                 yet unless their type has a lower ExecutionOrder().
//   OnEnabled     each time the component becomes enabled on an active node (right after OnCreate
//                 the first time).
//   Start         once, before the first FixedUpdate or Update it takes part in. Every component
//                 created in the same batch (scene load, Instantiate) has run OnCreate.
//   FixedUpdate   each physics step, before the physics world advances.
//   Update        each frame.
//   PostUpdate    each frame, after every Update and the frame's sequences.
//                 The world walks a component for these three only if its type (or a base between
//                 it and Component) declares them: SPINFORGE_COMPONENT finds out when compiled, so a
//                 component without frame hooks costs nothing per frame (see frameHooks()).
//   OnDisabled    when disabled, when the node leaves the active hierarchy, or before destruction.
//   OnDestroyed   once, when the component or its node is destroyed (only if OnCreate ran).
//   OnTriggerBegin/End, OnCollisionBegin/End: physics contacts of colliders on this node.
//
// Hooks of a type run in ExecutionOrder() order (lower first), then in creation order. A hook
// that throws is logged with the component and node names; the frame goes on.
//
// Copying: Instantiate copies components with their copy constructor (SPINFORGE_COMPONENT
// provides Clone). Fields that must not be copied (subscriptions, run-time caches) go in
// NotCopied<T>. A component holding handles into its own node tree overrides RemapReferences.

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class Node;
class Transform;
class Collider;
struct Collision;

// Maps objects of a template tree to their copies during Instantiate.
class ObjectRemap {
 public:
  void Add(const Object* original, Object* copy) { m_map[original] = copy; }
  Object* Find(const Object* original) const {
    auto it = m_map.find(original);
    return it == m_map.end() ? nullptr : it->second;
  }
  // Points the handle at the copy when it pointed into the template; leaves it alone otherwise.
  template <class T>
  void Apply(Handle<T>& handle) const {
    if (Object* copy = Find(handle.Get())) handle = static_cast<T*>(copy);
  }

 private:
  std::unordered_map<const Object*, Object*> m_map;
};

// A member that a copy starts without (default-constructed), e.g. NotCopied<Subscription>.
template <class T>
struct NotCopied {
  T value{};
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) { return *this; }
  NotCopied(NotCopied&&) = default;
  NotCopied& operator=(NotCopied&&) = default;
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
  T& operator*() { return value; }
  const T& operator*() const { return value; }
};

// The per-frame hooks a component type declares, as bits of Component::frameHooks().
enum FrameHook : std::uint8_t {
  kFixedUpdateHook = 1 << 0,
  kUpdateHook = 1 << 1,
  kPostUpdateHook = 1 << 2,
  kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kPostUpdateHook,
};

class Component : public Object {
 public:
  Component();
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  Node& node() const { return *m_node; }
  Transform& transform() const;
  bool attached() const { return m_node != nullptr; }

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled and on a node that is active in the hierarchy; cheap (the node keeps its flag).
  bool enabledInTree() const;
  // World::Destroy was asked for this component or its node (or one above); it goes at the end of
  // the frame.
  bool destroyRequested() const;

  // Lower runs earlier in every hook. The data bank's loader and the game manager use negative
  // orders so that their creation steps come before every other component's.
  virtual int ExecutionOrder() const { return 0; }
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual std::string_view TypeName() const = 0;
  virtual void RemapReferences(const ObjectRemap&) {}
  // Which of FixedUpdate, Update and PostUpdate the type declares (FrameHook bits); the world calls
  // only those. Fixed for a type: SPINFORGE_COMPONENT computes it when compiled. A type declared
  // without the macro (directly or as a subclass of one with it) is walked for all three.
  virtual unsigned frameHooks() const { return kAllFrameHooks; }

  virtual void OnCreate() {}
  virtual void OnEnabled() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void PostUpdate() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnTriggerBegin(Collider&) {}
  virtual void OnTriggerEnd(Collider&) {}
  virtual void OnCollisionBegin(const Collision&) {}
  virtual void OnCollisionEnd(const Collision&) {}

  // Runs the sequence up to its first wait now; it then resumes between frames.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle& handle) { handle.Stop(); }
  void StopAllSequences();

 private:
  friend class Node;
  friend class World;

  Node* m_node = nullptr;
  bool m_enabled = true;
  bool m_created = false;          // OnCreate ran
  bool m_enabledNotified = false;  // OnEnabled ran and OnDisabled has not yet
  bool m_started = false;
  bool m_destroyRequested = false;
  bool m_queuedForStart = false;
  std::uint64_t m_createOrder = 0;
  std::vector<std::weak_ptr<SequenceState>> m_sequences;
};

namespace detail {
// Each argument is the type of &Type::Hook: a pointer to Component's own (empty) hook unless Type or
// a base between it and Component declares one.
template <class Fixed, class Update, class Post>
constexpr unsigned DeclaredFrameHooks() {
  using Inherited = void (Component::*)();
  return (std::is_same_v<Fixed, Inherited> ? 0u : unsigned{kFixedUpdateHook}) |
         (std::is_same_v<Update, Inherited> ? 0u : unsigned{kUpdateHook}) |
         (std::is_same_v<Post, Inherited> ? 0u : unsigned{kPostUpdateHook});
}
}  // namespace detail

}  // namespace engine

// Declares a concrete component type: its copy for Instantiate, its type name, its full type name
// (namespace included, dot-separated) and the frame hooks it declares (all three for a subclass
// declared without the macro, whose own hooks it cannot see). Leaves the class in public access.
#define SPINFORGE_COMPONENT(Type) SPINFORGE_COMPONENT_FULL(Type, #Type)
#define SPINFORGE_COMPONENT_FULL(Type, FullName)                                                       \
 public:                                                                                               \
  static constexpr std::string_view StaticTypeName() {                                                 \
    return #Type;                                                                                      \
  }                                                                                                    \
  static constexpr std::string_view FullTypeName() {                                                   \
    return FullName;                                                                                   \
  }                                                                                                    \
  std::unique_ptr<::engine::Component> Clone() const override {                                        \
    return std::make_unique<Type>(*this);                                                              \
  }                                                                                                    \
  std::string_view TypeName() const override {                                                         \
    return StaticTypeName();                                                                           \
  }                                                                                                    \
  unsigned frameHooks() const override {                                                               \
    if (typeid(*this) != typeid(Type)) return ::engine::kAllFrameHooks;                                \
    return ::engine::detail::DeclaredFrameHooks<decltype(&Type::FixedUpdate), decltype(&Type::Update), \
                                                decltype(&Type::PostUpdate)>();                        \
  }
