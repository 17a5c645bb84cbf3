#pragma once
// Marks the level object and keeps a reference to the level's navigation surface, for tools; it
// does nothing while the game runs.

#include "engine/core/Component.h"

class Level : public engine::Component {
  SPINFORGE_COMPONENT(Level)

  // The navigation surface component of the level (set by content once navigation exists).
  engine::Handle<engine::Component> navMeshSurface;

  void RemapReferences(const engine::ObjectRemap& remap) override { remap.Apply(navMeshSurface); }
};
