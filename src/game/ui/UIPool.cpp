/*
 * Adapts the shared pool to UI by recording its own transform before the base creates the copies,
 * and by choosing the node each copy is placed under.
 */
#include "game/ui/UIPool.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

void UIPool::OnCreate() {
  ownTransform = &transform();
  ObjectPool::OnCreate();
}

void UIPool::RemapReferences(const engine::ObjectRemap& remap) {
  for (UIObjectPoolItem& item : itemsToPool) remap.Apply(item.targetCanvas);
}

engine::Node* UIPool::ParentOf(const UIObjectPoolItem& item, engine::World& world) {
  engine::Node* canvas = item.targetCanvas.Get();
  // A live canvas of another world is refused like a missing one; the warning below tells the
  // cases apart.
  if (canvas && canvas->world() == &world) return canvas;
  // Once per pool node and template: a whole pool of copies would otherwise repeat the same line.
  engine::Log::WarningOnce(
      "UIPool on '{}': the targetCanvas of '{}' is {}; its copies are made at the scene's root, where no "
      "canvas draws them. Point targetCanvas at a canvas of the scene.",
      node().name(), item.objectToPool->name(),
      canvas ? "in another world" : (item.targetCanvas.WasSet() ? "destroyed" : "not set"));
  return nullptr;
}
