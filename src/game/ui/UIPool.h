#pragma once
// UIPool: the screen counterpart of Pool (life bars, alert icons). It works like Pool except
// that each item's copies are made as children of the item's targetCanvas, keeping the
// template's local position, rotation and scale there.
//
//   engine::Node* bar = UIPool::Instance ? UIPool::Instance->GetPooledObject("LifeBar") : nullptr;
//   if (bar) bar->SetActive(true);   // deactivate it to give it back
//
// A copy counts as free when it is inactive itself: hiding the canvas does not make the copies
// in use on it look free. An item whose targetCanvas is unset or gone is reported and its copies
// are made at the scene's root, where no canvas draws them.
//
// Instance is the pool created last (empty once that pool is destroyed). Threading: main thread.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/ui/UIObjectPoolItem.h"

class UIPool : public engine::Component {
  SPINFORGE_COMPONENT(UIPool)

  UIPool() = default;
  // A copy of the component starts with no copies of its own; it makes them when created.
  UIPool(const UIPool& other) : engine::Component(other), itemsToPool(other.itemsToPool) {}

  static engine::Handle<UIPool> Instance;

  std::vector<UIObjectPoolItem> itemsToPool;
  // Every copy made, in the order made.
  std::vector<engine::Handle<engine::Node>> pooledObjects;
  // This pool's own transform, set when it is created.
  engine::Transform* ownTransform = nullptr;

  void OnCreate() override;
  // Canvases inside a copied tree move to the copy's.
  void RemapReferences(const engine::ObjectRemap& remap) override;

  // As Pool::GetPooledObject.
  engine::Node* GetPooledObject(std::string_view objectToPoolName);

 private:
  engine::Node* CreateNewObject(const UIObjectPoolItem& item);

  // Items (by index) whose missing canvas has been reported.
  std::vector<bool> m_canvasReported;
};
