/*
 * Forwards the static physics calls to whatever world is current at the moment of the call and
 * keeps no state of its own. Setters check their arguments, find the engine's world, edit its
 * settings and announce the edit only if a value really changed. Getters read a copy of the
 * settings, or the defaults without an engine. Queries go to the current physics world and come
 * back empty when there is none.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Logs the name of the public call along with the bad layer. Callers join two checks with ||, so
// when both layers are wrong only the first is logged.
bool ValidLayer(int layer, const char* call) {
  if (layer >= 0 && layer < Physics::kLayerCount) return true;
  Log::Error("Physics::{}: layer {} is outside 0..31; use a node layer number.", call, layer);
  return false;
}

// The world whose settings a setter changes. Without an engine there is none to keep them.
World* WorldToChange(const char* call) {
  // The engine is tested again after the assertion, so if execution continues past it the caller
  // gets null and leaves everything unchanged.
  SPINFORGE_ASSERT(Engine::HasCurrent(), "Physics::{} needs a running engine: settings belong to its world",
                   call);
  return Engine::HasCurrent() ? &Engine::Current().world() : nullptr;
}

// The settings the getters read: the defaults without an engine.
PhysicsSettings CurrentSettings() {
  // Returned by value, because without an engine the defaults are a temporary that a reference
  // would outlive.
  return Engine::HasCurrent() ? PhysicsWorld::SettingsOf(Engine::Current().world()) : PhysicsSettings{};
}

}  // namespace

Vec3 Physics::gravity() {
  return CurrentSettings().gravity();
}

void Physics::SetGravity(Vec3 metresPerSecondSquared) {
  const Vec3 g = metresPerSecondSquared;
  SPINFORGE_ASSERT(std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z),
                   "Physics::SetGravity: gravity {} is not finite", g.ToString());
  // Repeats the asserted condition so that a NaN or infinite component never reaches the stored
  // settings, even where the assertion does not stop the program.
  if (!(std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z))) return;
  World* world = WorldToChange("SetGravity");
  // EditSettings(...).SetGravity returns false for an equal value, so setting the same gravity
  // every frame does not trigger SettingsChanged and the waking of bodies that comes with a
  // change.
  if (world && PhysicsWorld::EditSettings(*world).SetGravity(g)) PhysicsWorld::SettingsChanged(*world);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA, "IgnoreLayerCollision") || !ValidLayer(layerB, "IgnoreLayerCollision")) return;
  World* world = WorldToChange("IgnoreLayerCollision");
  // The matrix stores which pairs collide, the opposite of `ignore`, hence the negation here and
  // in the getter.
  if (world && PhysicsWorld::EditSettings(*world).SetLayersCollide(layerA, layerB, !ignore))
    PhysicsWorld::SettingsChanged(*world);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  // An invalid layer reads as "not ignored", the same answer as for an untouched pair.
  if (!ValidLayer(layerA, "GetIgnoreLayerCollision") || !ValidLayer(layerB, "GetIgnoreLayerCollision"))
    return false;
  return !CurrentSettings().layersCollide(layerA, layerB);
}

std::uint32_t Physics::CollisionMaskOf(int layer) {
  // The range check has to happen here, since maskRow keeps only the low five bits: layer 32 would
  // otherwise return the row of layer 0.
  return layer >= 0 && layer < kLayerCount ? CurrentSettings().maskRow(layer) : 0u;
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
  // An empty optional stands for both "nothing hit" and "no physics world"; callers cannot tell
  // the two apart.
  return world ? world->Raycast(origin, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->RaycastAll(origin, direction, maxDistance, layerMask, triggers)
               : std::vector<RaycastHit>{};
}

}  // namespace engine
