#pragma once
// Scenes by build index. A scene is, for now, a builder function that creates its nodes; content
// files plug in as builders that read a file.
//
// LoadScene replaces the open scene in single mode at the start of the next frame: every root
// node not kept with KeepAcrossSceneLoads is destroyed (with its hooks), the builder runs inside one
// batch (so creation steps follow execution order), then the after-load hooks run: the start-up
// hooks once, after the first load of this engine, and the scene-loaded listeners after every load.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

class Engine;
class World;

class SceneManager {
 public:
  using Builder = std::function<void(World&)>;
  using StartupHook = std::function<void(Engine&)>;

  explicit SceneManager(Engine& engine) : m_engine(engine) {}

  // Appends a scene to the build list and returns its build index.
  int AddScene(std::string name, Builder builder);
  int sceneCount() const { return static_cast<int>(m_scenes.size()); }
  const std::string& sceneName(int buildIndex) const;

  // Requests a single-mode load at the start of the next frame. An index outside the build list
  // is logged and ignored. A later request in the same frame replaces an earlier one.
  void LoadScene(int buildIndex);
  // Loads now (engine start-up and tests). Returns false for a bad index.
  bool LoadSceneNow(int buildIndex);
  // Applies a pending request; the engine calls this first thing in a frame.
  void ApplyPendingLoad();
  bool loadPending() const { return m_pending >= 0; }

  int activeSceneIndex() const { return m_active; }
  const std::string& activeSceneName() const;
  int loadCount() const { return m_loadCount; }

  // Called with the build index after every load, until the subscription ends.
  Subscription OnSceneLoaded(std::function<void(int)> listener);

  // Process-wide: run once per engine after its first scene has loaded, in registration order.
  static void AddStartupHook(StartupHook hook);

 private:
  Engine& m_engine;
  struct Entry {
    std::string name;
    Builder builder;
  };
  std::vector<Entry> m_scenes;
  int m_active = -1;
  int m_pending = -1;
  int m_loadCount = 0;
  std::vector<std::pair<int, std::function<void(int)>>> m_listeners;
  int m_nextListener = 1;
  // Subscriptions may outlive the manager; they check this before touching it.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace engine
