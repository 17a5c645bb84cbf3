/*
 * Holds the build list and swaps the world's content from one scene to another. LoadScene only
 * records a request, ApplyPendingLoad hands it to LoadSceneNow, and that unloads the old scene,
 * runs the builder and then tells hooks and listeners. Start-up hooks are shared by the whole
 * process, while listeners belong to one manager.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::vector<SceneManager::StartupHook>& StartupHooks() {
  static std::vector<SceneManager::StartupHook> hooks;
  return hooks;
}
// Returned by reference for a bad index, so it must outlive the call.
const std::string kNoScene;
}  // namespace

int SceneManager::AddScene(std::string name, Builder builder) {
  m_scenes.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(m_scenes.size()) - 1;
}

const std::string& SceneManager::sceneName(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= sceneCount()) return kNoScene;
  return m_scenes[buildIndex].name;
}

const std::string& SceneManager::activeSceneName() const {
  return sceneName(m_active);
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error("LoadScene: build index {} is not in the build list (it has {} scenes); nothing loaded",
               buildIndex, sceneCount());
    return;
  }
  m_pending = buildIndex;
}

void SceneManager::ApplyPendingLoad() {
  if (m_pending < 0) return;
  int index = m_pending;
  // Cleared before the load, so a LoadScene call made by a builder or listener survives as the
  // next request.
  m_pending = -1;
  LoadSceneNow(index);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error("LoadScene: build index {} is not in the build list (it has {} scenes); nothing loaded",
               buildIndex, sceneCount());
    return false;
  }
  World& world = m_engine.world();
  world.UnloadScene();
  {
    World::Batch batch(world);
    try {
      m_scenes[buildIndex].builder(world);
    } catch (const std::exception& e) {
      // A builder that throws does not undo the load: the index still becomes active, the hooks
      // and listeners still run, and the result is true.
      Log::Error("scene '{}' failed to build: {}", m_scenes[buildIndex].name, e.what());
    }
  }
  m_active = buildIndex;
  ++m_loadCount;
  if (m_loadCount == 1) {
    // Iterates over a copy because a hook may register another one, which would invalidate the
    // loop.
    auto hooks = StartupHooks();
    for (auto& hook : hooks) hook(m_engine);
  }
  // Copied for the same reason: a listener may subscribe or unsubscribe while being called. One
  // added here is first called after the next load.
  auto listeners = m_listeners;
  for (auto& [id, listener] : listeners) listener(buildIndex);
  return true;
}

Subscription SceneManager::OnSceneLoaded(std::function<void(int)> listener) {
  int id = m_nextListener++;
  m_listeners.emplace_back(id, std::move(listener));
  std::weak_ptr<bool> alive = m_alive;
  return Subscription([this, id, alive] {
    if (alive.expired()) return;
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
  });
}

void SceneManager::AddStartupHook(StartupHook hook) {
  StartupHooks().push_back(std::move(hook));
}

}  // namespace engine
