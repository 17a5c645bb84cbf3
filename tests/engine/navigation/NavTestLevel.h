#pragma once
// The game's level in small: an 80 m ground (area 0), the spawn ring 26..34 m around the centre
// (area 9), the Forge as a 10 × 6 × 10 m solid obstacle at the centre, and a 3 m high walkable
// platform that nothing can climb onto. Agent radius 0.5 m, so walkable floor ends about 0.5 m
// from every wall and edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace nav_test {

constexpr int kSpawnArea = 9;
constexpr int kSpawnMask = 1 << kSpawnArea;  // 512
constexpr float kForgeHalf = 5.0f;
constexpr float kRadius = 0.5f;
// Bakes round to voxels of agentRadius / 2.
constexpr float kVoxel = kRadius / 2.0f;
const engine::Vec3 kPlatformCentre{-15, 1.5f, 15};

inline engine::NavMeshSource& AddSource(engine::World& world, engine::Node& parent, const std::string& name,
                                        engine::Vec3 position, engine::NavMeshSourceShape shape) {
  engine::Node& node = world.CreateNode(name, &parent);
  node.transform().SetLocalPosition(position);
  auto& source = node.AddComponent<engine::NavMeshSource>();
  source.shape = shape;
  return source;
}

// Builds the level under a new root named name, offset by origin.
inline engine::NavMeshSurface& BuildLevel(engine::World& world, const std::string& name = "Level",
                                          engine::Vec3 origin = {}) {
  using engine::NavMeshSourceShape;
  engine::Node& level = world.CreateNode(name);
  level.transform().SetLocalPosition(origin);
  auto& surface = level.AddComponent<engine::NavMeshSurface>();
  surface.agentRadius = kRadius;

  AddSource(world, level, "Ground", {}, NavMeshSourceShape::Quad).size = {80, 0, 80};
  auto& ring = AddSource(world, level, "SpawnRing", {}, NavMeshSourceShape::Disc);
  ring.radius = 34;
  ring.innerRadius = 26;
  ring.segments = 64;
  ring.area = kSpawnArea;
  auto& forge = AddSource(world, level, "Forge", {0, 3, 0}, NavMeshSourceShape::Box);
  forge.size = {2 * kForgeHalf, 6, 2 * kForgeHalf};
  forge.walkable = false;
  AddSource(world, level, "Platform", kPlatformCentre, NavMeshSourceShape::Box).size = {6, 3, 6};
  return surface;
}

// Horizontal distance from p to the Forge's footprint; 0 inside it.
inline float DistanceToForge(engine::Vec3 p) {
  float dx = std::max(0.0f, std::abs(p.x) - kForgeHalf);
  float dz = std::max(0.0f, std::abs(p.z) - kForgeHalf);
  return std::sqrt(dx * dx + dz * dz);
}
// Walkable floor keeps at least this from the Forge: the radius, less what voxels round off.
constexpr float kForgeClearance = kRadius - kVoxel;

using testing_support::LogCapture;

// A test engine with the level loaded.
class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.LoadScene([this](engine::World& world) { surface = &BuildLevel(world); });
    ASSERT_TRUE(surface->hasData()) << log.All();
  }

  LogCapture log;
  testing_support::TestEngine t;
  engine::NavMeshSurface* surface = nullptr;
};

}  // namespace nav_test
