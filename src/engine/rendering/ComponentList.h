#pragma once
// ComponentList<T>: the enabled components of one type in one world, in the order they were
// enabled, for the frame builder and the static lookups (Camera::main, Light::sun...) to walk
// without searching the scene. Each world has its own (World::State), so two worlds (a test and
// its fixture, a benchmark and a preview) never see each other's cameras or renderers.
//
// A component holds a ComponentList<T>::Entry: Join in OnEnabled, Leave in OnDisabled; the entry
// leaves by itself when the component is destroyed, and a copy (Instantiate) starts outside any
// list. Lists stay small (cameras, lights, effects) or are walked whole (renderers), so a vector.
//
//   void Light::OnEnabled() { m_listed.Join(*this); }
//   for (Light* light : ComponentList<Light>::In(world)) ...
//
// Threading: main thread only; do not enable or disable while a list is being walked.

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
class ComponentList {
 public:
  // The members in world; empty when none has ever joined there.
  static const std::vector<T*>& In(const World& world) {
    const ComponentList* list = world.FindState<ComponentList>();
    return list ? list->m_items : Empty();
  }
  // The members in the current engine's world; empty when no engine runs.
  static const std::vector<T*>& InCurrentWorld() {
    return Engine::HasCurrent() ? In(Engine::Current().world()) : Empty();
  }

  // One component's membership.
  class Entry {
   public:
    Entry() = default;
    Entry(const Entry&) {}  // the copy's component joins when it is enabled itself
    Entry& operator=(const Entry&) = delete;
    ~Entry() { Leave(); }

    // Joins the list of the world item's node is in (nothing for a node outside any world);
    // joining again while a member changes nothing.
    void Join(T& item) {
      if (m_list) return;
      World* world = item.node().world();
      if (!world) return;
      m_list = &world->State<ComponentList>();
      m_list->m_items.push_back(&item);
      m_item = &item;
    }
    void Leave() {
      if (!m_list) return;
      auto& items = m_list->m_items;
      items.erase(std::remove(items.begin(), items.end(), m_item), items.end());
      m_list = nullptr;
      m_item = nullptr;
    }
    bool joined() const { return m_list != nullptr; }

   private:
    // The world's state outlives every component in that world (World.h), so this stays valid.
    ComponentList* m_list = nullptr;
    T* m_item = nullptr;
  };

 private:
  static const std::vector<T*>& Empty() {
    static const std::vector<T*> empty;
    return empty;
  }

  std::vector<T*> m_items;
};

}  // namespace engine
