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
// Instance() keeps the remembered instance while it is alive; otherwise it takes the first
// active T in the world and calls its Initialize() once for that finding (a later instance found
// after the first one died is initialized in turn). Unlike Singleton<T> it never creates one.
//
// Needs a running engine. Threading: main thread only.

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "utilities/InitializableComponent.h"

namespace ZelvoGames::Internal::Utilities {

template <class T>
class InitializableSingleton : public InitializableComponent {
 public:
  static T* Instance() {
    T* instance = m_instance.Get();
    if (!instance) {
      instance = engine::Engine::Current().world().FindFirstActive<T>();
      m_instance = instance;
      if (instance) instance->Initialize();
    }
    return instance;
  }

 protected:
  InitializableSingleton() = default;
  InitializableSingleton(const InitializableSingleton&) = default;

 private:
  static inline engine::Handle<T> m_instance;
};

}  // namespace ZelvoGames::Internal::Utilities
