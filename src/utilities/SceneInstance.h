#pragma once
// SceneInstance<T>: the T a world hands out as its one scene-wide instance (a manager, a pool). It is
// kept in the world's own state (engine::World::State), not in a process-wide static, so two worlds
// (a test and its fixture, a benchmark and a preview) never hand out each other's, and a world's
// instances go with it.
//
//   if (Pool* pool = SceneInstance<Pool>::FindCurrent()) ...      // the current engine's world
//   SceneInstance<Pool>::Remember(*node().world(), this);          // set by the instance itself
//
// The remembered instance is a weak handle: it reads as none once its object is destroyed.
// Threading: main thread only.

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace ZelvoGames::Internal::Utilities {

template <class T>
class SceneInstance {
 public:
  SceneInstance() = delete;

  // The instance remembered by world; null when none was, or it has been destroyed since.
  static T* Find(const engine::World& world) {
    const Slot* slot = world.FindState<Slot>();
    return slot ? slot->instance.Get() : nullptr;
  }
  // Find in the current engine's world; null when no engine runs.
  static T* FindCurrent() {
    return engine::Engine::HasCurrent() ? Find(engine::Engine::Current().world()) : nullptr;
  }

  static void Remember(engine::World& world, T* instance) { world.State<Slot>().instance = instance; }

 private:
  struct Slot {
    engine::Handle<T> instance;
  };
};

}  // namespace ZelvoGames::Internal::Utilities
