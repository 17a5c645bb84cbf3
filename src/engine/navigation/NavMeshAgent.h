#pragma once
// NavMeshAgent: moves its node over the navigation mesh of the nearest enabled NavMeshSurface of
// its own world.
// Given a destination it walks the shortest path there at `speed`, speeding up and braking at
// `acceleration`, and stops `stoppingDistance` short of it. Each Update moves the simulated
// position (nextPosition) by one frame; the node follows when updatePosition is set and turns to
// face the way it walks, at most angularSpeed degrees per second, when updateRotation is set.
// Speeds and distances are measured horizontally; heights come from the mesh.
//
// The agent places itself on the mesh when enabled, within NavMesh::kStartRange* of its node.
// Without a mesh there (none baked yet, or the node is far from it) isOnNavMesh is false and the
// agent tries again each Update. After the surface under it bakes again, or is disabled, the
// agent places itself anew at its next Update and plans its path again.
//
// Moving the node directly, while updatePosition is set, moves the agent to the nearest point of
// the mesh (at its next Update or SetDestination). To move an agent and keep it on the mesh, set
// nextPosition:
//
//   agent.SetNextPosition(node.transform().position());  // slides along walls; with
//                                                         // updatePosition the node is put back
//
// Copies made by Instantiate keep the settings but no path or placement.
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshData;
class NavMeshSurface;

class NavMeshAgent : public Component {
  SPINFORGE_COMPONENT_FULL(NavMeshAgent, "Engine.NavMeshAgent")

 public:
  float speed = 3.5f;                 // metres per second, >= 0
  float angularSpeed = 120.0f;        // degrees per second, >= 0
  float acceleration = 8.0f;          // metres per second², > 0; 0 or less: full speed at once, no braking
  float stoppingDistance = 0;         // metres, >= 0: stops this far (along the path) from the destination
  int areaMask = NavMesh::kAllAreas;  // areas the agent may walk on (see NavMesh.h)
  bool updatePosition = true;         // the node's position follows nextPosition
  bool updateRotation = true;         // the node turns towards the direction of travel

  // Plans a path to the point of the mesh nearest to target (within NavMesh::kDestinationRange*)
  // and starts walking it. False, and no path, when the agent is disabled, off the mesh, or no
  // point of the mesh is near target. A partial path (see pathStatus) still returns true.
  bool SetDestination(Vec3 target);
  // Stops walking and forgets the path.
  void ResetPath();
  // Moves the agent at once to the point of the mesh nearest to position (within
  // NavMesh::kStartRange*) and forgets its path; the node follows when updatePosition is set.
  // False, with nothing changed, when the agent is disabled or there is no mesh near position.
  bool Warp(Vec3 position);

  // The agent's simulated position, metres.
  Vec3 nextPosition() const;
  // On the mesh: slides from the current position towards position, stopping at the mesh's edges,
  // and puts the node there when updatePosition is set. Off the mesh: taken as given.
  void SetNextPosition(Vec3 position);

  // The destination on the mesh of the current path (the last SetDestination's, snapped).
  Vec3 destination() const;
  // Metres per second the agent moved in its last Update; zero when standing.
  Vec3 velocity() const;
  // Metres along the path to its end; infinity without a path.
  float remainingDistance() const;
  bool hasPath() const;
  NavMeshPathStatus pathStatus() const;
  bool isOnNavMesh() const;

  void OnEnabled() override;
  void OnDisabled() override;
  void Update() override;

 private:
  struct State {
    Handle<NavMeshSurface> surface;  // the surface the agent is placed on
    std::uint64_t serial = 0;        // its bake when the agent was placed
    std::uint64_t polygon = 0;
    Vec3 position;
    Vec3 lastNodePosition;  // where the agent last saw or put its node
    Vec3 velocity;
    float currentSpeed = 0;
    bool hasPath = false;
    bool arrived = false;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<Vec3> corners;  // from the path's start to its end
    std::size_t next = 0;       // the corner being walked to
    Vec3 destination;
  };

  NavMeshData* Mesh() const;
  std::uint16_t Flags() const;
  bool Place(Vec3 position);
  bool EnsurePlaced();
  void SyncFromNode();
  bool Plan(Vec3 target);
  float RemainingAlongPath() const;
  void WriteNode(float deltaTime);

  NotCopied<State> m_state;
};

}  // namespace engine
