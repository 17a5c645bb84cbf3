#pragma once
// PhysicsSettings: the gravity and the layer collision matrix of one scene World. Every World has
// its own, with the defaults below until changed, and they go with the world
// (PhysicsWorld::SettingsOf), so two engines (a test and its fixture, a benchmark and a preview)
// never share them. Game code changes them through Physics.h, for the current engine's world.
//
// Layers are the nodes' layers, 0..31; a layer mask has bit n set for layer n. Row n of the matrix
// is the mask of the layers that layer n collides with; the setters keep it symmetric. Every pair
// of layers collides until told otherwise.
//
// Units: metres per second squared. Threading: main thread only.

#include <array>
#include <cstdint>

#include "engine/core/Vector.h"

namespace engine {

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

class PhysicsSettings {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  PhysicsSettings() { m_rows.fill(kAllLayers); }

  Vec3 gravity() const { return m_gravity; }
  // Returns whether the gravity changed.
  bool SetGravity(Vec3 metresPerSecondSquared);

  // Layers must be in 0..31 (Physics.h checks them and says which one was wrong).
  bool layersCollide(int layerA, int layerB) const { return (m_rows[layerA] & (1u << layerB)) != 0; }
  // Returns whether the matrix changed.
  bool SetLayersCollide(int layerA, int layerB, bool collide);
  // The row of a layer without a range check (only its low five bits count): the per-pair rules
  // read it.
  std::uint32_t maskRow(int layer) const { return m_rows[layer & 31]; }

 private:
  Vec3 m_gravity = kDefaultGravity;
  std::array<std::uint32_t, kLayerCount> m_rows;
};

}  // namespace engine
