#pragma once
// Marks the level object and keeps a reference to the level's navigation surface, for tools; it
// does nothing while the game runs.

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshSurface.h"

class Level : public engine::Component {
  SPINFORGE_COMPONENT(Level)

  // The level's navigation surface.
  engine::Handle<engine::NavMeshSurface> navMeshSurface;

  void RemapReferences(const engine::ObjectRemap& remap) override { remap.Apply(navMeshSurface); }
};
