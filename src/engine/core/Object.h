#pragma once
// Object: the base of everything that can be destroyed while others still refer to it (nodes,
// components, assets). Every live object owns one slot in a process-wide table; a Handle names a
// slot and the generation it was taken at, so a handle to a destroyed object reads as empty even
// when the slot has been reused.
//
// Threading: main thread only. Copying an object gives the copy a new identity.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Object {
 public:
  Object();
  explicit Object(std::string name);
  Object(const Object& other);
  Object& operator=(const Object& other);
  virtual ~Object();

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  // Unique for the life of the process; never reused, never 0.
  std::uint64_t InstanceId() const { return m_instanceId; }

  std::uint32_t slot() const { return m_slot; }
  std::uint32_t generation() const { return m_generation; }

  // Looks up a live object by slot and generation (what a Handle stores). Null when it is gone.
  static Object* Resolve(std::uint32_t slot, std::uint32_t generation);
  // Number of live objects, for leak checks in tests.
  static std::size_t LiveCount();

 private:
  void Register();

  std::string m_name;
  std::uint64_t m_instanceId = 0;
  std::uint32_t m_slot = 0;
  std::uint32_t m_generation = 0;
};

// A weak reference to an Object of type T. Reads as empty once the object is destroyed.
//   Handle<Node> target = node;   ...   if (Node* n = target.Get()) n->...
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) {
    if (object) {
      m_slot = object->slot();
      m_generation = object->generation();
    }
  }
  Handle(T& object) : Handle(&object) {}
  template <class U>
  requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : Handle(other.Get()) {}

  T* Get() const {
    if (m_generation == 0) return nullptr;
    return static_cast<T*>(Object::Resolve(m_slot, m_generation));
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // True when the handle was set once, whether or not the object still exists.
  bool WasSet() const { return m_generation != 0; }
  void Reset() { *this = Handle(); }

  bool operator==(const Handle& o) const { return m_slot == o.m_slot && m_generation == o.m_generation; }
  bool operator==(const T* object) const { return Get() == object; }

 private:
  std::uint32_t m_slot = 0;
  std::uint32_t m_generation = 0;
};

}  // namespace engine
