#pragma once
// Pool: hands out pre-made inactive copies of world templates (hit and upgrade effects) by
// template name, so nothing is created or destroyed during play.
//
//   if (engine::Node* hit = Pool::Instance ? Pool::Instance->GetPooledObject("Hit") : nullptr) {
//     hit->transform().SetPosition(where);
//     hit->SetActive(true);   // in use until its user deactivates it again
//   }
//
// When created the pool makes each item's amountToPool copies, in item order, at the scene's
// root, named exactly like their templates and inactive. There is no return operation: a copy
// is free again once its user deactivates it. Copies belong to the scene and go with it; the
// pool only keeps handles to them, and a copy someone destroyed is simply forgotten.
//
// Instance is the pool created last (empty once that pool is destroyed). Threading: main thread.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "game/ui/ObjectPoolItem.h"

class Pool : public engine::Component {
  SPINFORGE_COMPONENT(Pool)

  Pool() = default;
  // A copy of the component starts with no copies of its own; it makes them when created.
  Pool(const Pool& other) : engine::Component(other), itemsToPool(other.itemsToPool) {}

  static engine::Handle<Pool> Instance;

  std::vector<ObjectPoolItem> itemsToPool;
  // Every copy made, in the order made.
  std::vector<engine::Handle<engine::Node>> pooledObjects;

  void OnCreate() override;

  // The first free copy (not active itself) named objectToPoolName, in the order made; else a
  // new copy of the first expandable item of that template name; else null. What is returned is
  // inactive: the caller places and activates it.
  engine::Node* GetPooledObject(std::string_view objectToPoolName);

 private:
  engine::Node* CreateNewObject(const ObjectPoolItem& item);
};
