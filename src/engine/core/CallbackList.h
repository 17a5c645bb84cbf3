#pragma once
// CallbackList: callbacks wired to an object (in a scene file, or by code), invoked in wiring
// order. A callback whose target object has been destroyed is skipped. CallbackList<> takes no
// argument; CallbackList<int> and the like pass one.
//
//   list.Add(manager, [&manager] { manager.OnLevelStart(); }, "GameManager.OnLevelStart");
//   list.Invoke();
//
// Invoking follows the dispatch rule of Signal.h: callbacks cleared (or whose target dies) during an
// invoke are not called afterwards, one added during an invoke first runs in the next, and an invoke
// copies nothing. A callback may destroy the list's owner; the invoke finishes safely. A callback
// that throws ends that invocation and the error reaches the caller.
//
// Copying a list copies its entries, so RemapReferences on a copy (Instantiate) never touches the
// original. An empty list holds no memory. Threading: main thread only.

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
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

  CallbackList() = default;
  CallbackList(const CallbackList& other) {
    if (other.empty()) return;
    const State& from = *other.m_state;
    m_state = std::make_shared<State>();
    m_state->entries.reserve(from.entries.size() + from.added.size());
    m_state->entries.insert(m_state->entries.end(), from.entries.begin(), from.entries.end());
    m_state->entries.insert(m_state->entries.end(), from.added.begin(), from.added.end());
  }
  CallbackList(CallbackList&&) noexcept = default;
  // Like Clear followed by adding the other's entries: during an invoke of this list, its old
  // entries stop being called and the new ones first run in the next invoke.
  CallbackList& operator=(const CallbackList& other) {
    if (this == &other) return *this;
    CallbackList copy(other);
    Clear();
    if (!Invoking()) {
      m_state = std::move(copy.m_state);
    } else if (copy.m_state) {
      for (Entry& e : copy.m_state->entries) m_state->added.push_back(std::move(e));
    }
    return *this;
  }
  CallbackList& operator=(CallbackList&& other) {
    if (this == &other) return *this;
    if (Invoking() || other.Invoking()) return *this = static_cast<const CallbackList&>(other);
    m_state = std::move(other.m_state);
    return *this;
  }

  // The callback runs only while target exists.
  void Add(Object& target, std::function<void(Args...)> call, std::string label = {}) {
    Push({Handle<Object>(&target), true, std::move(call), {}, std::move(label)});
  }
  // A callback that always runs.
  void Add(std::function<void(Args...)> call, std::string label = {}) {
    Push({{}, false, std::move(call), {}, std::move(label)});
  }
  // A callback given its target at each call, so that after Instantiate a copy's list calls the
  // copy's target, not the template's.
  void AddTargeted(Object& target, std::function<void(Object&, Args...)> call, std::string label = {}) {
    Push({Handle<Object>(&target), true, {}, std::move(call), std::move(label)});
  }
  void Clear() {
    if (!m_state) return;
    State& s = *m_state;
    if (s.depth > 0) {
      // The running callback lives in these entries: they go when the outermost invoke ends.
      s.retired.push_back(std::move(s.entries));
      s.entries.clear();
      s.added.clear();
      ++s.clears;
    } else {
      s.entries.clear();
    }
  }
  // Callbacks the next invoke will consider (added during an invoke included).
  bool empty() const { return size() == 0; }
  std::size_t size() const { return m_state ? m_state->entries.size() + m_state->added.size() : 0; }
  // In wiring order; those added during an invoke are listed once it ends.
  const std::vector<Entry>& entries() const {
    static const std::vector<Entry> none;
    return m_state ? m_state->entries : none;
  }

  void Invoke(Args... args) const {
    if (!m_state) return;
    // Held for the invoke: a callback may destroy the list's owner.
    const std::shared_ptr<State> keep = m_state;
    State& s = *keep;
    InvokeScope scope(s);
    // Entries added meanwhile wait in s.added, so these first count entries stay where they are
    // until a Clear retires them all.
    const std::uint64_t clears = s.clears;
    const std::size_t count = s.entries.size();
    for (std::size_t i = 0; i < count && s.clears == clears; ++i) {
      const Entry& e = s.entries[i];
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
    if (!m_state) return;
    for (Entry& e : m_state->entries) remap.Apply(e.target);
    for (Entry& e : m_state->added) remap.Apply(e.target);
  }

 private:
  struct State {
    std::vector<Entry> entries;
    std::vector<Entry> added;                 // during an invoke; appended when the outermost ends
    std::vector<std::vector<Entry>> retired;  // cleared during an invoke; freed when the outermost ends
    std::uint64_t clears = 0;                 // Clear calls during invokes
    int depth = 0;                            // invokes running
  };
  struct InvokeScope {
    explicit InvokeScope(State& state) : s(state) { ++s.depth; }
    ~InvokeScope() {
      if (--s.depth > 0) return;
      s.retired.clear();
      if (s.added.empty()) return;
      s.entries.insert(s.entries.end(), std::make_move_iterator(s.added.begin()),
                       std::make_move_iterator(s.added.end()));
      s.added.clear();
    }
    InvokeScope(const InvokeScope&) = delete;
    InvokeScope& operator=(const InvokeScope&) = delete;
    State& s;
  };

  bool Invoking() const { return m_state && m_state->depth > 0; }
  void Push(Entry entry) {
    if (!m_state) m_state = std::make_shared<State>();
    (m_state->depth > 0 ? m_state->added : m_state->entries).push_back(std::move(entry));
  }

  std::shared_ptr<State> m_state;  // null while nothing was ever added
};

}  // namespace engine
