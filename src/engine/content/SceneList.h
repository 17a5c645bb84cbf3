#pragma once
// SceneList: the build list of scenes, content/scenes.json. A scene's build index is its
// position in the list.
//
//   { "scenes": ["scenes/Level.scene.json", "scenes/Test.scene.json"] }
//
//   auto errors = engine::content::SceneList::Register(engine.scenes());
//   for (const auto& e : errors) engine::Log::Error(e.ToString());
//
// Threading: main thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentReport.h"

namespace engine {
class SceneManager;
}

namespace engine::content {

class SceneList {
 public:
  static constexpr std::string_view kDefaultPath = "scenes.json";

  SceneList() = delete;

  // The scene files of the list at path (relative to the loader's root), in build order. Problems
  // of the list itself (syntax, entries that are no file under the root) go to report; the scene
  // files are not read.
  static std::vector<std::string> Read(ContentLoader& loader, std::string_view path, ContentReport& report);

  // Told the scene file (relative to the loader's root) and its errors when a listed scene fails to
  // load, after they are logged. The world is then empty: a program stops rather than run it.
  using LoadFailed = std::function<void(const std::string& scene, const std::vector<ContentError>& errors)>;

  // Appends every listed scene to scenes in list order, named by its file's "name". A list with
  // any error registers nothing (build indices must not shift) and its errors come back. Each
  // scene's builder loads its file when the scene loads; a scene file with errors logs them,
  // builds nothing and calls onLoadFailed (when given).
  static std::vector<ContentError> Register(SceneManager& scenes, std::string_view path = kDefaultPath,
                                            ContentLoader& loader = ContentLoader::Shared(),
                                            LoadFailed onLoadFailed = {});
};

}  // namespace engine::content
