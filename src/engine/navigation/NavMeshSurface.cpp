#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine {
namespace {

std::uint64_t g_nextSerial = 1;

// Enabled surfaces; handles, so a surface that vanished without OnDisabled reads as gone.
std::vector<Handle<NavMeshSurface>>& Registered() {
  static std::vector<Handle<NavMeshSurface>> surfaces;
  return surfaces;
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::NavMeshSurface(const NavMeshSurface& other)
    : Component(other),
      agentRadius(other.agentRadius),
      agentHeight(other.agentHeight),
      agentClimb(other.agentClimb),
      agentSlope(other.agentSlope),
      voxelSize(other.voxelSize),
      minRegionArea(other.minRegionArea) {}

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
  RemoveData();
  const std::string who = attached() ? "NavMeshSurface on '" + node().name() + "'" : "NavMeshSurface";
  if (!attached()) {
    Log::Error(who + ": bake failed: the surface is on no node");
    return false;
  }
  const NavMeshBuildSettings s = settings();
  NavMeshGeometry geometry;
  for (NavMeshSource* source : node().GetComponentsInChildren<NavMeshSource>()) {
    if (!source->enabled()) continue;
    std::string error;
    if (!source->AppendTo(geometry, s.agentClimb, s.CellHeight(), &error))
      Log::Warning(who + ": skipped the NavMeshSource on '" + source->node().name() + "': " + error);
  }
  std::string error;
  m_data = NavMeshBuilder::Build(geometry, s, &error);
  m_serial = g_nextSerial++;
  if (!m_data) {
    Log::Error(who + ": bake failed, the surface has no navigation mesh: " + error);
    return false;
  }
  return true;
}

void NavMeshSurface::RemoveData() {
  if (!m_data) return;
  m_data.reset();
  m_serial = g_nextSerial++;
}

std::vector<NavMeshSurface*> NavMeshSurface::Active() {
  std::vector<NavMeshSurface*> out;
  for (const Handle<NavMeshSurface>& h : Registered())
    if (NavMeshSurface* s = h.Get(); s && s->m_data && s->enabledInTree()) out.push_back(s);
  return out;
}

void NavMeshSurface::OnCreate() {
  Bake();
}

void NavMeshSurface::OnEnabled() {
  auto& list = Registered();
  std::erase_if(list, [](const Handle<NavMeshSurface>& h) { return !h; });
  if (std::find(list.begin(), list.end(), Handle<NavMeshSurface>(this)) == list.end())
    list.emplace_back(this);
}

void NavMeshSurface::OnDisabled() {
  std::erase(Registered(), Handle<NavMeshSurface>(this));
}

}  // namespace engine
