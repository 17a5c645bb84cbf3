#include "game/ui/UIPool.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

engine::Handle<UIPool> UIPool::Instance;

void UIPool::OnCreate() {
  Instance = this;
  ownTransform = &transform();
  pooledObjects.clear();
  m_canvasReported.assign(itemsToPool.size(), false);
  for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
    const UIObjectPoolItem& item = itemsToPool[i];
    const std::string where = "UIPool on '" + node().name() + "': itemsToPool[" + std::to_string(i) + "]";
    if (!item.objectToPool) {
      engine::Log::Error(where +
                         " has no objectToPool; give it a template or remove the item. It is skipped.");
      continue;
    }
    if (item.amountToPool < 0)
      engine::Log::Warning(where + " ('" + item.objectToPool->name() + "') has amountToPool " +
                           std::to_string(item.amountToPool) + "; use 0 or more. No copies were made.");
    for (int n = 0; n < item.amountToPool; ++n) CreateNewObject(item);
  }
}

void UIPool::RemapReferences(const engine::ObjectRemap& remap) {
  for (UIObjectPoolItem& item : itemsToPool) remap.Apply(item.targetCanvas);
}

engine::Node* UIPool::GetPooledObject(std::string_view objectToPoolName) {
  std::erase_if(pooledObjects, [](const auto& h) { return !h; });
  for (const auto& handle : pooledObjects) {
    engine::Node* copy = handle.Get();
    if (!copy->active() && copy->name() == objectToPoolName) return copy;
  }
  for (const UIObjectPoolItem& item : itemsToPool)
    if (item.shouldExpand && item.objectToPool && item.objectToPool->name() == objectToPoolName)
      return CreateNewObject(item);
  return nullptr;
}

engine::Node* UIPool::CreateNewObject(const UIObjectPoolItem& item) {
  if (!attached() || !node().world()) {
    engine::Log::Error(
        "UIPool: copies can only be made by a pool on a scene node; this one is on a template");
    return nullptr;
  }
  engine::World& world = *node().world();
  engine::Node* canvas = item.targetCanvas.Get();
  if (canvas && canvas->world() != &world) canvas = nullptr;
  // Once per item and pool: a whole pool of copies would otherwise repeat the same line.
  const std::size_t index = static_cast<std::size_t>(&item - itemsToPool.data());
  if (m_canvasReported.size() < itemsToPool.size()) m_canvasReported.resize(itemsToPool.size());
  if (!canvas && !m_canvasReported[index]) {
    m_canvasReported[index] = true;
    engine::Log::Warning("UIPool on '" + node().name() + "': the targetCanvas of '" +
                         item.objectToPool->name() + "' is " +
                         (item.targetCanvas.WasSet() ? "destroyed" : "not set") +
                         "; its copies are made at the scene's root, where no canvas draws them. Point "
                         "targetCanvas at a canvas of the scene.");
  }
  engine::Node& copy = world.Instantiate(*item.objectToPool, canvas);
  copy.SetName(item.objectToPool->name());
  copy.SetActive(false);
  pooledObjects.emplace_back(copy);
  return &copy;
}
