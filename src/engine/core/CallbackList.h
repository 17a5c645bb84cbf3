#pragma once
// CallbackList: callbacks wired to an object (in a scene file, or by code), invoked in wiring
// order. A callback whose target object has been destroyed is skipped. CallbackList<> takes no
// argument; CallbackList<int> and the like pass one.
//
//   list.Add(manager, [&manager] { manager.OnLevelStart(); }, "GameManager.OnLevelStart");
//   list.Invoke();
//
// Invoking walks a copy, so a callback may add or remove callbacks; changes apply from the next
// invocation. A callback that throws ends that invocation and the error reaches the caller.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class CallbackList {
 public:
  struct Entry {
    Handle<Object> target;  // empty for a callback with no target object
    bool hasTarget = false;
    std::function<void(Args...)> call;
    // Called with the entry's current target instead of call: such an entry follows its target
    // when a copy remaps it (persistent calls from content are wired this way).
    std::function<void(Object&, Args...)> targetedCall;
    std::string label;  // for tools and messages, e.g. "GameManager.OnLevelStart"
  };

  // The callback runs only while target exists.
  void Add(Object& target, std::function<void(Args...)> call, std::string label = {}) {
    m_entries.push_back({Handle<Object>(&target), true, std::move(call), {}, std::move(label)});
  }
  // A callback that always runs.
  void Add(std::function<void(Args...)> call, std::string label = {}) {
    m_entries.push_back({{}, false, std::move(call), {}, std::move(label)});
  }
  // A callback given its target at each call, so that after Instantiate a copy's list calls the
  // copy's target, not the template's.
  void AddTargeted(Object& target, std::function<void(Object&, Args...)> call, std::string label = {}) {
    m_entries.push_back({Handle<Object>(&target), true, {}, std::move(call), std::move(label)});
  }
  void Clear() { m_entries.clear(); }
  bool empty() const { return m_entries.empty(); }
  std::size_t size() const { return m_entries.size(); }
  const std::vector<Entry>& entries() const { return m_entries; }

  void Invoke(Args... args) const {
    auto entries = m_entries;
    for (const Entry& e : entries) {
      Object* target = e.target.Get();
      if (e.hasTarget && !target) continue;
      if (e.targetedCall)
        e.targetedCall(*target, args...);
      else if (e.call)
        e.call(args...);
    }
  }

  // After Instantiate: targets inside the copied tree move to the copy. Targeted entries then call
  // the copy; a plain callback that captured the original itself keeps calling the original.
  void RemapReferences(const ObjectRemap& remap) {
    for (Entry& e : m_entries) remap.Apply(e.target);
  }

 private:
  std::vector<Entry> m_entries;
};

}  // namespace engine
