#pragma once
// UIPool: the screen pool, for life bars and alert icons. It works like Pool (see ObjectPool)
// except that each item's copies are made as children of the item's targetCanvas, keeping the
// template's local position, rotation and scale there.
//
//   engine::Node* bar = UIPool::Instance() ? UIPool::Instance()->GetPooledObject("LifeBar") : nullptr;
//   if (bar) bar->SetActive(true);   // deactivate it to give it back
//
// A copy counts as free when it is inactive itself: hiding the canvas does not make the copies
// in use on it look free. An item whose targetCanvas is unset, gone or in another world is
// reported once (naming the pool's node and the template) and its copies are made at the scene's
// root, where no canvas draws them.
//
// Instance() is the pool created last in the current world (none once that pool is destroyed).
// Threading: main thread only.

#include "engine/core/Transform.h"
#include "game/ui/ObjectPool.h"
#include "game/ui/UIObjectPoolItem.h"

class UIPool : public ObjectPool<UIPool, UIObjectPoolItem> {
  SPINFORGE_COMPONENT(UIPool)

  UIPool() = default;
  // A copy finds its own transform when it is created.
  UIPool(const UIPool& other) : ObjectPool(other) {}

  // This pool's own transform, set when it is created.
  engine::Transform* ownTransform = nullptr;

  void OnCreate() override;
  // Canvases inside a copied tree move to the copy's.
  void RemapReferences(const engine::ObjectRemap& remap) override;

 protected:
  engine::Node* ParentOf(const UIObjectPoolItem& item, engine::World& world) override;
};
