#pragma once
// Singleton<T>: the base of a scene-wide manager. Instance() hands out the one T of the running
// scene, finding it or, when the scene has none, creating it:
//
//   class WaveManager : public ZelvoGames::Internal::Utilities::Singleton<WaveManager> {
//     SPINFORGE_COMPONENT(WaveManager)
//   };
//   WaveManager::Instance().StartNewWaveLevel();
//
// Lookup: the instance remembered by the current engine's world while it is alive; otherwise the
// first active T in that world (World::FindFirstActive order); otherwise a new root node named
// T::FullTypeName() carrying a new T. Nothing stops a scene from holding two: the one found first
// wins, the other keeps running. The remembered instance belongs to the world (see SceneInstance):
// another world never hands it out, it reads as gone once its object is destroyed, and the next
// scene's T is found again on the next call.
//
// The created node belongs to the current scene and goes with it. Needs a running engine
// (engine::Engine::Current()). Threading: main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "utilities/SceneInstance.h"

namespace ZelvoGames::Internal::Utilities {

template <class T>
class Singleton : public engine::Component {
 public:
  static T& Instance() {
    engine::World& world = engine::Engine::Current().world();
    if (T* remembered = SceneInstance<T>::Find(world)) return *remembered;
    T* instance = world.FindFirstActive<T>();
    if (!instance) instance = &world.CreateNode(std::string(T::FullTypeName())).template AddComponent<T>();
    SceneInstance<T>::Remember(world, instance);
    return *instance;
  }

 protected:
  Singleton() = default;
  Singleton(const Singleton&) = default;
};

}  // namespace ZelvoGames::Internal::Utilities
