#pragma once
// Pool: the world pool, for hit and upgrade effects; its copies are made at the scene's root. See
// ObjectPool for how copies are made and handed out.
//
//   if (Pool* pool = Pool::Instance())
//     if (engine::Node* hit = pool->GetPooledObject("Hit")) {
//       hit->transform().SetPosition(where);
//       hit->SetActive(true);   // in use until its user deactivates it again
//     }
//
// Instance() is the pool created last in the current world (none once that pool is destroyed).
// Threading: main thread only.

#include "game/ui/ObjectPool.h"
#include "game/ui/ObjectPoolItem.h"

class Pool : public ObjectPool<Pool, ObjectPoolItem> {
  SPINFORGE_COMPONENT(Pool)
};
