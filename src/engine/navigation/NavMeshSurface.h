#pragma once
// NavMeshSurface: bakes the navigation mesh of the NavMeshSource components on its node and below
// (active nodes, enabled sources), in world space, for agents of one size. It bakes when created
// (a scene load creates it before the scene's other components, see ExecutionOrder) and again on
// Bake(). While enabled, NavMesh queries (of the current engine's world) and the NavMeshAgents of
// its own world use its mesh; another world's never see it.
//
// Created outside a batch (a scene load or Instantiate opens one), the surface bakes at once, before
// sources added after it exist: call Bake() once they are in place.
//
// Lifetime: the mesh lives until the next Bake(), RemoveData() or the component's destruction.
// A copy made by Instantiate starts without a mesh and bakes when it is created.
// Threading: main thread only. A bake of the 80 m level takes about 40 ms (docs/PERFORMANCE.md):
// bake at load time or when the level changes, not every frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace engine {

class NavMeshData;
class World;

class NavMeshSurface : public Component {
  SPINFORGE_COMPONENT_FULL(NavMeshSurface, "Engine.NavMeshSurface")

 public:
  // After the data bank's loader and the game manager, before everything else.
  static constexpr int kExecutionOrder = -500;

  // The agents this mesh is for (see NavMeshBuildSettings for units and limits).
  float agentRadius = 0.5f;    // metres
  float agentHeight = 2.0f;    // metres
  float agentClimb = 0.4f;     // metres
  float agentSlope = 45.0f;    // degrees
  float voxelSize = 0;         // metres; 0 = agentRadius / 2
  float minRegionArea = 2.0f;  // square metres

  NavMeshSurface();
  NavMeshSurface(const NavMeshSurface& other);
  ~NavMeshSurface() override;

  // Bakes now from the sources as they stand, replacing the mesh. Sources with bad data are
  // skipped with a logged warning; when nothing can be baked the surface is left without a mesh,
  // the reason is logged, and false is returned.
  bool Bake();
  void RemoveData();
  bool hasData() const { return m_data != nullptr; }
  int polygonCount() const;
  // Differs after every Bake() and RemoveData(), across all surfaces: agents compare it to notice
  // that the mesh under them was replaced.
  std::uint64_t bakeSerial() const { return m_serial; }
  NavMeshBuildSettings settings() const;

  // For NavMesh and NavMeshAgent: the mesh, or null. Valid until the next Bake/RemoveData.
  NavMeshData* data() const { return m_data.get(); }
  // The world's enabled surfaces with a mesh, in the order they were enabled.
  static std::vector<NavMeshSurface*> Active(const World& world);
  // Those of the current engine's world; none without an engine.
  static std::vector<NavMeshSurface*> Active();

  int ExecutionOrder() const override { return kExecutionOrder; }
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::unique_ptr<NavMeshData> m_data;
  std::uint64_t m_serial = 0;
};

}  // namespace engine
