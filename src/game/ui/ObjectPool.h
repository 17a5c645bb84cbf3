#pragma once
// ObjectPool<Self, Item>: what the world pool (Pool) and the screen pool (UIPool) share. A pool
// hands out pre-made inactive copies of templates by template name, so that nothing is created or
// destroyed during play. Self is the pool type, Item its entry (ObjectPoolItem, UIObjectPoolItem).
//
// When created the pool becomes its world's Instance (the pool created last wins) and makes each
// item's amountToPool copies, in item order, named exactly like their templates and inactive, under
// ParentOf(item) (the scene's root unless the pool type says otherwise). There is no return
// operation: a copy is free again once its user deactivates it. Copies belong to the scene and go
// with it; the pool only keeps handles to them, and a copy someone destroyed is simply forgotten.
//
// Instance belongs to the world (see SceneInstance): a pool of another world is never handed out,
// and Instance reads as none once its pool is destroyed. Threading: main thread only.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "utilities/SceneInstance.h"

template <class Self, class Item>
class ObjectPool : public engine::Component {
 public:
  // The pool of this type created last in the current engine's world; null when there is none.
  static Self* Instance() { return ZelvoGames::Internal::Utilities::SceneInstance<Self>::FindCurrent(); }

  // Authored.
  std::vector<Item> itemsToPool;
  // Every copy made, in the order made.
  std::vector<engine::Handle<engine::Node>> pooledObjects;

  void OnCreate() override {
    if (engine::World* world = node().world())
      ZelvoGames::Internal::Utilities::SceneInstance<Self>::Remember(*world, static_cast<Self*>(this));
    pooledObjects.clear();
    for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
      const Item& item = itemsToPool[i];
      if (!item.objectToPool) {
        engine::Log::Error(
            "{} on '{}': itemsToPool[{}] has no objectToPool; give it a template or remove the item. It is "
            "skipped.",
            TypeName(), node().name(), i);
        continue;
      }
      if (item.amountToPool < 0)
        engine::Log::Warning(
            "{} on '{}': itemsToPool[{}] ('{}') has amountToPool {}; use 0 or more. No copies were made.",
            TypeName(), node().name(), i, item.objectToPool->name(), item.amountToPool);
      for (int n = 0; n < item.amountToPool; ++n) CreateNewObject(item);
    }
  }

  // The first free copy (not active itself) named objectToPoolName, in the order made; else a new
  // copy of the first expandable item of that template name; else null. What is returned is
  // inactive: the caller places and activates it.
  engine::Node* GetPooledObject(std::string_view objectToPoolName) {
    std::erase_if(pooledObjects, [](const auto& h) { return !h; });
    for (const auto& handle : pooledObjects) {
      engine::Node* copy = handle.Get();
      if (!copy->active() && copy->name() == objectToPoolName) return copy;
    }
    for (const Item& item : itemsToPool)
      if (item.shouldExpand && item.objectToPool && item.objectToPool->name() == objectToPoolName)
        return CreateNewObject(item);
    return nullptr;
  }

 protected:
  ObjectPool() = default;
  // A copy of the component starts with no copies of its own; it makes them when created.
  ObjectPool(const ObjectPool& other) : engine::Component(other), itemsToPool(other.itemsToPool) {}

  // The parent of item's copies, a node of world; null for the scene's root.
  virtual engine::Node* ParentOf(const Item&, engine::World&) { return nullptr; }

 private:
  engine::Node* CreateNewObject(const Item& item) {
    engine::World* world = attached() ? node().world() : nullptr;
    if (!world) {
      engine::Log::Error("{}: copies can only be made by a pool on a scene node; this one is on a template",
                         TypeName());
      return nullptr;
    }
    engine::Node& copy = world->Instantiate(*item.objectToPool, ParentOf(item, *world));
    copy.SetName(item.objectToPool->name());
    copy.SetActive(false);
    pooledObjects.emplace_back(copy);
    return &copy;
  }
};
