/*
 * Gathers the enabled sources under the node into one geometry, has NavMeshBuilder turn it into a
 * mesh and offers that mesh to the world's queries. OnCreate bakes, OnEnabled and OnDisabled keep
 * the world's list of surfaces, and Active filters that list at each call. The serial counter is
 * shared by all surfaces and, like the list, has no lock.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine {
namespace {

std::uint64_t g_nextSerial = 1;

// A world's enabled surfaces (World::State); handles, so a surface that vanished without
// OnDisabled reads as gone.
struct EnabledSurfaces {
  std::vector<Handle<NavMeshSurface>> list;
};

}  // namespace

NavMeshSurface::NavMeshSurface() = default;

// Copies the settings only; m_data stays null and m_serial stays 0.
NavMeshSurface::NavMeshSurface(const NavMeshSurface& other)
    : Component(other),
      agentRadius(other.agentRadius),
      agentHeight(other.agentHeight),
      agentClimb(other.agentClimb),
      agentSlope(other.agentSlope),
      voxelSize(other.voxelSize),
      minRegionArea(other.minRegionArea) {}

// Defined here, where NavMeshData is a complete type, because unique_ptr needs that to delete it.
NavMeshSurface::~NavMeshSurface() = default;

NavMeshBuildSettings NavMeshSurface::settings() const {
  NavMeshBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentClimb = agentClimb;
  s.agentSlope = agentSlope;
  s.voxelSize = voxelSize;
  s.minRegionArea = minRegionArea;
  return s;
}

int NavMeshSurface::polygonCount() const {
  return m_data ? m_data->polygonCount() : 0;
}

bool NavMeshSurface::Bake() {
  // Drops the old mesh first, so a failed bake cannot leave stale floor in use.
  RemoveData();
  if (!attached()) {
    Log::Error("NavMeshSurface: bake failed: the surface is on no node");
    return false;
  }
  const std::string& name = node().name();
  const NavMeshBuildSettings s = settings();
  NavMeshGeometry geometry;
  for (NavMeshSource* source : node().GetComponentsInChildren<NavMeshSource>()) {
    if (!source->enabled()) continue;
    std::string error;
    // CellHeight follows from agentRadius when voxelSize is 0: a radius of 0.5 gives cells of 0.25
    // and a height of 0.125.
    if (!source->AppendTo(geometry, s.agentClimb, s.CellHeight(), &error))
      Log::Warning("NavMeshSurface on '{}': skipped the NavMeshSource on '{}': {}", name,
                   source->node().name(), error);
  }
  std::string error;
  m_data = NavMeshBuilder::Build(geometry, s, &error);
  // Taken on failure too. Rebaking at serial 3 with 4 next gives 4 in RemoveData, then 5 here.
  m_serial = g_nextSerial++;
  if (!m_data) {
    Log::Error("NavMeshSurface on '{}': bake failed, the surface has no navigation mesh: {}", name, error);
    return false;
  }
  return true;
}

void NavMeshSurface::RemoveData() {
  if (!m_data) return;
  m_data.reset();
  m_serial = g_nextSerial++;
}

std::vector<NavMeshSurface*> NavMeshSurface::Active(const World& world) {
  std::vector<NavMeshSurface*> out;
  // A listed surface may have no mesh after a failed bake, or may not be enabled in the tree;
  // those are passed over.
  if (const EnabledSurfaces* enabled = world.FindState<EnabledSurfaces>())
    for (const Handle<NavMeshSurface>& h : enabled->list)
      if (NavMeshSurface* s = h.Get(); s && s->m_data && s->enabledInTree()) out.push_back(s);
  return out;
}

std::vector<NavMeshSurface*> NavMeshSurface::Active() {
  if (!Engine::HasCurrent()) return {};
  return Active(Engine::Current().world());
}

void NavMeshSurface::OnCreate() {
  Bake();
}

void NavMeshSurface::OnEnabled() {
  World* world = node().world();
  if (!world) return;
  auto& list = world->State<EnabledSurfaces>().list;
  // Clears handles whose surface is gone; the find below keeps a repeated call from listing this
  // surface twice.
  std::erase_if(list, [](const Handle<NavMeshSurface>& h) { return !h; });
  if (std::find(list.begin(), list.end(), Handle<NavMeshSurface>(this)) == list.end())
    list.emplace_back(this);
}

void NavMeshSurface::OnDisabled() {
  // Looked up, never made: the world may be tearing down.
  if (World* world = node().world())
    if (EnabledSurfaces* enabled = world->FindState<EnabledSurfaces>())
      std::erase(enabled->list, Handle<NavMeshSurface>(this));
}

}  // namespace engine
