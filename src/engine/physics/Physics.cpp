#include "engine/physics/Physics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
Vec3 g_gravity = kDefaultGravity;

bool ValidLayer(int layer, const char* what) {
  if (layer >= 0 && layer < Physics::kLayerCount) return true;
  Log::Error(std::string("Physics::") + what + ": layer " + std::to_string(layer) +
             " is outside 0..31; use a node layer number.");
  return false;
}

}  // namespace

std::uint32_t Physics::s_matrix[kLayerCount] = {
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers};

Vec3 Physics::gravity() {
  return g_gravity;
}

void Physics::SetGravity(Vec3 metresPerSecondSquared) {
  if (metresPerSecondSquared == g_gravity) return;
  g_gravity = metresPerSecondSquared;
  PhysicsWorld::SettingsChanged();
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA, "IgnoreLayerCollision") || !ValidLayer(layerB, "IgnoreLayerCollision")) return;
  if (GetIgnoreLayerCollision(layerA, layerB) == ignore) return;
  if (ignore) {
    s_matrix[layerA] &= ~(1u << layerB);
    s_matrix[layerB] &= ~(1u << layerA);
  } else {
    s_matrix[layerA] |= 1u << layerB;
    s_matrix[layerB] |= 1u << layerA;
  }
  PhysicsWorld::SettingsChanged();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (!ValidLayer(layerA, "GetIgnoreLayerCollision") || !ValidLayer(layerB, "GetIgnoreLayerCollision"))
    return false;
  return (s_matrix[layerA] & (1u << layerB)) == 0;
}

std::uint32_t Physics::CollisionMaskOf(int layer) {
  return layer >= 0 && layer < kLayerCount ? s_matrix[layer] : 0u;
}

void Physics::ResetSettings() {
  bool changed = !(g_gravity == kDefaultGravity);
  g_gravity = kDefaultGravity;
  for (std::uint32_t& row : s_matrix) {
    changed = changed || row != kAllLayers;
    row = kAllLayers;
  }
  if (changed) PhysicsWorld::SettingsChanged();
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

std::vector<RaycastHit> Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers)
               : std::vector<RaycastHit>{};
}

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           std::uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->Raycast(origin, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->RaycastAll(origin, direction, maxDistance, layerMask, triggers)
               : std::vector<RaycastHit>{};
}

}  // namespace engine
