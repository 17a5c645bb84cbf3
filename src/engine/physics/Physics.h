#pragma once
// Physics: the settings (gravity, which layers collide) and the queries of the current engine's
// world (Engine::Current().world()). Each world has its own settings and its own physics world
// (PhysicsSettings.h, PhysicsWorld.h): what one engine sets or holds, another never sees.
//
// Layers are the nodes' layers, 0..31; a layer mask has bit n set for layer n (mask 256 is layer 8
// alone, -1 or kAllLayers is every layer). Every pair of layers collides until told otherwise.
// A collider's layer is its own node's layer.
//
// Without an engine the queries find nothing and the getters read the defaults; changing a setting
// then is a programmer error (asserted), since there is no world to keep it.
//
// Queries see static colliders, kinematic bodies, layers and shape settings as they are at the
// moment of the call, even when changed since the last physics step; dynamic bodies are where the
// last step put them (one placed by hand is seen there from the next step). Triggers are included
// unless QueryTriggers::Ignore is passed. Results name colliders by pointer, valid until the next
// structural change.
//
//   auto enemies = engine::Physics::OverlapSphere(player.position(), 10.0f, 1u << 8);
//   if (auto hit = engine::Physics::Raycast(origin, direction, 100.0f)) Use(hit->point);
//
// Units: metres, seconds, metres per second squared. Threading: main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggers { Collide, Ignore };

class Physics {
 public:
  static constexpr int kLayerCount = PhysicsSettings::kLayerCount;
  // Longer casts are cut to this length: single-precision contact maths loses its footing beyond.
  static constexpr float kMaxQueryDistance = 10000.0f;

  // The world's gravity; (0, -9.81, 0) until set. Changing it wakes every body of the world. A
  // gravity that is not finite is a programmer error (asserted) and is ignored.
  static Vec3 gravity();
  static void SetGravity(Vec3 metresPerSecondSquared);

  // The world's layer collision matrix, symmetric. A layer outside 0..31 is logged and ignored.
  // Changing it takes effect at once: pairs that no longer collide end at the next physics step.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // The layers (as a mask) that `layer` collides with; 0 for a layer outside 0..31.
  static std::uint32_t CollisionMaskOf(int layer);

  // Every collider touching the sphere (inside it or crossing its surface), once each, in the order
  // the colliders were enabled. Mesh colliders count only where their triangles are touched.
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);

  // Sweeps a sphere from origin along direction for maxDistance and returns every collider it
  // touches, once each, nearest first (ties in enabling order). Colliders the sphere already
  // touches at the origin come first with distance 0 (point: where they touch; normal: from that
  // collider towards the sphere's centre), so a cast of length 0, or with a zero direction, reports
  // exactly the overlapping colliders. Bullet's own zero-length sweep reports nothing at all.
  static std::vector<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);

  // The nearest collider along the ray, if any. A ray that starts inside a collider does not hit
  // that collider. A zero direction or a non-positive maxDistance hits nothing.
  static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kMaxQueryDistance,
                                           std::uint32_t layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::Collide);
  // Every collider along the ray, once each (its nearest hit), nearest first.
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                            float maxDistance = kMaxQueryDistance,
                                            std::uint32_t layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);
};

}  // namespace engine
