#pragma once
// Props: the art kit's static (unskinned) meshes, flat-shaded with vertex colours, to be drawn
// with MaterialLibrary::Get(ArtMaterial::VertexColor) unless noted. Each is built once per process
// and variant and shared (the same pointer every call, in every world): a process-wide cache of
// immutable assets, which no world's state depends on.
//
// Sizes (metres; every model stands on y = 0 at its origin, front towards +Z):
//   Forge      about 8 × 8 footprint, ridge 4.6 m, chimney top 6.4 m: a brick smithy with a blue
//              roof at the back and an open stone yard in front with the anvil, so a camera from
//              above sees roof, chimney glow and anvil.
//   Hammer     grip at the origin, handle along +Y, head centred 1.4 m up; about 2 m in all.
//   Ground     kGroundSize square, top at y = 0, with the spawn ring (kSpawnRingRadius) marked.
//   Tree, Rock variants from a seed: the same seed gives the same shape on every run; rocks sit a
//              little sunk into the ground.
//   Coin       0.7 m across, standing on edge, facing +Z; centre at the origin (it spins).
//   BloodDrop  a 0.1 m droplet for particle-like spatter meshes.
//   Whirlwind  a 3-armed translucent swirl, 3 m across and 2 m tall, for ArtMaterial::Whirlwind.
//
// Threading: main thread only (the caches are not locked).

#include <cstdint>
#include <memory>

#include "engine/rendering/Mesh.h"

namespace artkit {

class Props {
 public:
  static constexpr float kGroundSize = 120.0f;      // metres, edge of the square
  static constexpr float kSpawnRingRadius = 30.0f;  // metres, where the enemy groups drop
  static constexpr int kTreeStyles = 2;             // pine, round

  static std::shared_ptr<const engine::Mesh> Forge();
  static std::shared_ptr<const engine::Mesh> Hammer();
  static std::shared_ptr<const engine::Mesh> Ground();
  static std::shared_ptr<const engine::Mesh> Tree(std::uint32_t seed);
  static std::shared_ptr<const engine::Mesh> Rock(std::uint32_t seed);
  static std::shared_ptr<const engine::Mesh> Coin();
  static std::shared_ptr<const engine::Mesh> BloodDrop();
  static std::shared_ptr<const engine::Mesh> Whirlwind();
};

}  // namespace artkit
