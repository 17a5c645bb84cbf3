#pragma once
// InitializableSingleton<T>: a scene singleton that is found, never created, and initialized
// when found.
//
//   class Hud : public InitializableSingleton<Hud> {
//     SPINFORGE_COMPONENT(Hud)
//     void Initialize() override { ... }
//   };
//   if (Hud* hud = Hud::Instance()) hud->Show();   // null when the scene has none
//
// Instance() keeps the instance remembered by the current engine's world while it is alive;
// otherwise it takes the first active T in that world and calls its Initialize() once for that
// finding (a later instance found after the first one died is initialized in turn). Unlike
// Singleton<T> it never creates one. What is remembered belongs to the world (see SceneInstance).
//
// Needs a running engine. Threading: main thread only.

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "utilities/InitializableComponent.h"
#include "utilities/SceneInstance.h"

namespace ZelvoGames::Internal::Utilities {

template <class T>
class InitializableSingleton : public InitializableComponent {
 public:
  static T* Instance() {
    engine::World& world = engine::Engine::Current().world();
    if (T* remembered = SceneInstance<T>::Find(world)) return remembered;
    T* instance = world.FindFirstActive<T>();
    if (instance) {
      SceneInstance<T>::Remember(world, instance);
      instance->Initialize();
    }
    return instance;
  }

 protected:
  InitializableSingleton() = default;
  InitializableSingleton(const InitializableSingleton&) = default;
};

}  // namespace ZelvoGames::Internal::Utilities
