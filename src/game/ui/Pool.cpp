/*
 * Fills a pool of inactive copies from the authored items, then lends them out by template name. A
 * copy's own active flag is the only record of use, with no release call. A caller must therefore
 * activate the node it gets before asking for the same name again, or it receives that node a
 * second time.
 */
#include "game/ui/Pool.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

engine::Handle<Pool> Pool::Instance;

void Pool::OnCreate() {
  Instance = this;
  pooledObjects.clear();
  for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
    const ObjectPoolItem& item = itemsToPool[i];
    const std::string where = "Pool on '" + node().name() + "': itemsToPool[" + std::to_string(i) + "]";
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

engine::Node* Pool::GetPooledObject(std::string_view objectToPoolName) {
  // A copy destroyed elsewhere leaves an empty handle; dropping those first lets the loop below
  // use each Get() without a null check.
  std::erase_if(pooledObjects, [](const auto& h) { return !h; });
  for (const auto& handle : pooledObjects) {
    engine::Node* copy = handle.Get();
    if (!copy->active() && copy->name() == objectToPoolName) return copy;
  }
  for (const ObjectPoolItem& item : itemsToPool)
    if (item.shouldExpand && item.objectToPool && item.objectToPool->name() == objectToPoolName)
      return CreateNewObject(item);
  return nullptr;
}

engine::Node* Pool::CreateNewObject(const ObjectPoolItem& item) {
  if (!attached() || !node().world()) {
    engine::Log::Error("Pool: copies can only be made by a pool on a scene node; this one is on a template");
    return nullptr;
  }
  engine::Node& copy = node().world()->Instantiate(*item.objectToPool);
  // GetPooledObject matches on the node's name, so the copy must carry exactly the template's.
  copy.SetName(item.objectToPool->name());
  copy.SetActive(false);
  pooledObjects.emplace_back(copy);
  return &copy;
}
