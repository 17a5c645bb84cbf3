/*
 * Walks a node along a planned path on a navigation mesh, one frame at a time. The state in
 * m_state ties a position and polygon to one surface and one bake of it; Mesh() checks that tie,
 * and EnsurePlaced renews it and plans again once it breaks. Update first takes over outside moves
 * of the node, then works out a speed, steps along the corners, lets the mesh constrain the step
 * and writes the node. Polygon ids belong to the bake they came from, so placement is checked
 * before a path is planned or walked.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Node.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {
namespace {

// Closer than this (metres) counts as there: float noise must not keep an agent walking.
constexpr float kArrivalTolerance = 1e-3f;

float Horizontal(Vec3 a, Vec3 b) {
  float dx = b.x - a.x, dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// Null once the surface is gone, disabled or baked again since the agent was placed; the stored
// polygon must not be used then.
NavMeshData* NavMeshAgent::Mesh() const {
  NavMeshSurface* surface = m_state->surface.Get();
  if (!surface || surface->bakeSerial() != m_state->serial || !surface->enabledInTree()) return nullptr;
  return surface->data();
}

// A rejected mask gives 0, which selects no polygon, so lookups find nothing instead of falling
// back to every area.
std::uint16_t NavMeshAgent::Flags() const {
  std::uint16_t flags = 0;
  return NavMesh::AreaMaskToFlagsLogged(areaMask, flags) ? flags : 0;
}

// Picks the nearest mesh point over the active surfaces of the node's world. State is written only
// when a candidate is found, so a failed call leaves the old position in place for the next try.
bool NavMeshAgent::Place(Vec3 position) {
  State& s = *m_state;
  const std::uint16_t flags = Flags();
  const Vec3 range{NavMesh::kStartRangeHorizontal, NavMesh::kStartRangeVertical,
                   NavMesh::kStartRangeHorizontal};
  float best = std::numeric_limits<float>::infinity();
  bool found = false;
  if (!attached() || !node().world()) return false;
  for (NavMeshSurface* surface : NavMeshSurface::Active(*node().world())) {
    NavMeshData::Point p;
    if (!surface->data()->FindNearest(position, range, flags, p)) continue;
    float distance = Distance(position, p.position);
    if (distance >= best) continue;
    best = distance;
    found = true;
    s.surface = surface;
    s.serial = surface->bakeSerial();
    s.polygon = p.polygon;
    s.position = p.position;
  }
  return found;
}

bool NavMeshAgent::EnsurePlaced() {
  State& s = *m_state;
  if (Mesh()) return true;
  s.surface.Reset();
  if (!Place(s.position)) return false;
  // A path planned on another mesh (or an older bake of this one) names polygons that are gone.
  if (s.hasPath && !Plan(s.destination)) ResetPath();
  return true;
}

// lastNodePosition holds what the agent last wrote or saw, so its own writes are not mistaken for
// outside moves. Code that writes the node must update it too.
void NavMeshAgent::SyncFromNode() {
  State& s = *m_state;
  if (updatePosition) {
    const Vec3 nodePosition = transform().position();
    if (Distance(nodePosition, s.lastNodePosition) > kArrivalTolerance) {
      // Someone else moved the node: the agent goes with it.
      s.lastNodePosition = nodePosition;
      s.position = nodePosition;
      // With the surface dropped, Mesh() is null, and EnsurePlaced below places the agent at the
      // node and plans its path again.
      s.surface.Reset();
    }
  }
  EnsurePlaced();
}

bool NavMeshAgent::Plan(Vec3 target) {
  State& s = *m_state;
  NavMeshData* mesh = Mesh();
  const std::uint16_t flags = Flags();
  NavMeshData::Point end;
  const Vec3 range{NavMesh::kDestinationRangeHorizontal, NavMesh::kDestinationRangeVertical,
                   NavMesh::kDestinationRangeHorizontal};
  // Planned into a local and stored only on success, so a failed Plan leaves the old path as it
  // was; the callers decide to reset it.
  std::vector<Vec3> corners;
  if (!mesh || !mesh->FindNearest(target, range, flags, end)) return false;
  NavMeshPathStatus status = mesh->FindPath({s.polygon, s.position}, end, flags, corners);
  if (status == NavMeshPathStatus::Invalid) return false;
  s.corners = std::move(corners);
  // Corner 0 is where the path starts, so walking begins at corner 1. With a single corner next
  // lands past the end, and the remaining distance is measured to that corner.
  s.next = s.corners.size() > 1 ? 1 : s.corners.size();
  s.status = status;
  s.destination = end.position;
  s.hasPath = true;
  s.arrived = false;
  return true;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!enabledInTree()) return false;
  SyncFromNode();
  if (Plan(target)) return true;
  ResetPath();
  return false;
}

// Placement and the stored destination stay; only the path and the motion are cleared.
void NavMeshAgent::ResetPath() {
  State& s = *m_state;
  s.hasPath = false;
  s.arrived = false;
  s.status = NavMeshPathStatus::Invalid;
  s.corners.clear();
  s.next = 0;
  s.velocity = {};
  s.currentSpeed = 0;
}

bool NavMeshAgent::Warp(Vec3 position) {
  if (!enabledInTree()) return false;
  State& s = *m_state;
  State before = s;
  if (!Place(position)) {
    s = std::move(before);
    return false;
  }
  ResetPath();
  if (updatePosition) {
    transform().SetPosition(s.position);
    s.lastNodePosition = s.position;
  }
  return true;
}

Vec3 NavMeshAgent::nextPosition() const {
  return m_state->position;
}

void NavMeshAgent::SetNextPosition(Vec3 position) {
  State& s = *m_state;
  if (!enabledInTree() || !EnsurePlaced()) {
    s.position = position;
    return;
  }
  // The path is not touched here, so the next Update walks from the new position to the same
  // corner.
  NavMeshData::Point moved = Mesh()->MoveAlongSurface({s.polygon, s.position}, position, Flags());
  s.polygon = moved.polygon;
  s.position = moved.position;
  if (updatePosition) {
    transform().SetPosition(s.position);
    s.lastNodePosition = s.position;
  }
}

Vec3 NavMeshAgent::destination() const {
  return m_state->destination;
}

Vec3 NavMeshAgent::velocity() const {
  return m_state->velocity;
}

float NavMeshAgent::remainingDistance() const {
  return m_state->hasPath ? RemainingAlongPath() : std::numeric_limits<float>::infinity();
}

bool NavMeshAgent::hasPath() const {
  return m_state->hasPath;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  return m_state->status;
}

bool NavMeshAgent::isOnNavMesh() const {
  return enabledInTree() && Mesh() != nullptr;
}

// Adds the leg from the agent to the next corner and the legs after it. From (0, 0, 0) with
// corners (3, 0, 4) and (3, 0, 10) still ahead that is 5 + 6 = 11. Past the last corner it is the
// straight distance to it, as the mesh may have stopped the agent short.
float NavMeshAgent::RemainingAlongPath() const {
  const State& s = *m_state;
  if (s.corners.empty()) return 0;
  if (s.next >= s.corners.size()) return Horizontal(s.position, s.corners.back());
  float total = Horizontal(s.position, s.corners[s.next]);
  for (std::size_t i = s.next + 1; i < s.corners.size(); ++i)
    total += Horizontal(s.corners[i - 1], s.corners[i]);
  return total;
}

void NavMeshAgent::OnEnabled() {
  State& s = *m_state;
  s.position = transform().position();
  s.lastNodePosition = s.position;
  s.surface.Reset();
  Place(s.position);
}

void NavMeshAgent::OnDisabled() {
  ResetPath();
  m_state->surface.Reset();
}

void NavMeshAgent::Update() {
  State& s = *m_state;
  SyncFromNode();
  NavMeshData* mesh = Mesh();
  const float dt = Time::DeltaTime();
  if (!mesh || !s.hasPath || s.arrived || dt <= 0) {
    // A frame without time keeps the last velocity; otherwise a standing agent reports zero.
    if (dt > 0) {
      s.velocity = {};
      s.currentSpeed = 0;
    }
    return;
  }

  const float remaining = RemainingAlongPath();
  const float toStop = remaining - std::max(0.0f, stoppingDistance);
  if (toStop <= kArrivalTolerance) {
    s.arrived = true;
    s.velocity = {};
    s.currentSpeed = 0;
    return;
  }
  const float topSpeed = std::max(0.0f, speed);
  if (acceleration > 0) {
    // Never faster than what still lets the agent stop in the distance left: v² = 2·a·d.
    float cap = std::min(topSpeed, std::sqrt(2.0f * acceleration * toStop));
    s.currentSpeed = std::min(s.currentSpeed + acceleration * dt, cap);
  } else {
    s.currentSpeed = topSpeed;
  }
  // Limited to toStop, so a long frame cannot carry the agent past its stopping point.
  float step = std::min(s.currentSpeed * dt, toStop);

  // Walk the corners by step, horizontally.
  Vec3 target = s.position;
  while (step > 0 && s.next < s.corners.size()) {
    const Vec3 corner = s.corners[s.next];
    const float leg = Horizontal(target, corner);
    // One step may pass several corners: a step of 0.5 with a leg of 0.3 reaches the corner and
    // spends 0.2 on the next leg. A leg of zero length also lands here, which keeps the division
    // below from dividing by zero.
    if (leg <= step) {
      target = corner;
      step -= leg;
      ++s.next;
    } else {
      const float t = step / leg;
      target = {target.x + (corner.x - target.x) * t, corner.y, target.z + (corner.z - target.z) * t};
      step = 0;
    }
  }
  NavMeshData::Point moved = mesh->MoveAlongSurface({s.polygon, s.position}, target, Flags());
  // Taken from the move the mesh allowed, not the one asked for, so an agent held at an edge
  // reports less than currentSpeed.
  s.velocity = (moved.position - s.position) / dt;
  s.polygon = moved.polygon;
  s.position = moved.position;
  // Checked again after the move; the velocity of this last step stays until the next Update
  // clears it.
  if (RemainingAlongPath() - std::max(0.0f, stoppingDistance) <= kArrivalTolerance) s.arrived = true;
  WriteNode(dt);
}

void NavMeshAgent::WriteNode(float deltaTime) {
  State& s = *m_state;
  if (updatePosition) {
    transform().SetPosition(s.position);
    s.lastNodePosition = s.position;
  }
  // Height is left out so the node does not tilt on slopes. The threshold is a squared speed:
  // below 0.001 m/s the direction is noise and the rotation is kept.
  Vec3 heading{s.velocity.x, 0, s.velocity.z};
  if (updateRotation && heading.SqrLength() > 1e-6f) {
    Quat facing = Quat::LookRotation(heading);
    transform().SetRotation(
        RotateTowards(transform().rotation(), facing, std::max(0.0f, angularSpeed) * deltaTime));
  }
}

}  // namespace engine
