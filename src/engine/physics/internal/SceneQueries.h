#pragma once
// Internal to engine/physics: the overlap, ray and sphere queries of Physics.h, run against one
// Bullet collision world whose objects carry our tags (see BulletBridge.h). The caller brings the
// world up to date first.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

class btCollisionWorld;

namespace engine {

class Collider;

class SceneQueries {
 public:
  explicit SceneQueries(btCollisionWorld& world) : m_world(world) {}

  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                       QueryTriggers triggers) const;
  std::vector<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                     std::uint32_t layerMask, QueryTriggers triggers) const;
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                    QueryTriggers triggers) const;
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                     QueryTriggers triggers) const;

 private:
  btCollisionWorld& m_world;
};

}  // namespace engine
