#pragma once
// LayerPairFilter: internal to engine/physics. It brings in Bullet (through BulletBridge.h):
// include it from .cpp files of this folder only.
//
// The broadphase asks this before it makes a pair: the rules of Collider.h at object level.
// Bullet's continuous sweeps ask it too (see SleepAwareDynamicsWorld).

#include "engine/physics/internal/BulletBridge.h"

namespace engine {

class LayerPairFilter : public btOverlapFilterCallback {
 public:
  // Set while Bullet sweeps fast bodies (see SleepAwareDynamicsWorld): only obstacles that do not
  // move are looked for then.
  bool sweeping = false;

  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
  // Whether a joint that does not let them collide ties the two bodies together.
  static bool Joined(const detail::BodyRecord& a, const detail::BodyRecord& b);
};

}  // namespace engine
