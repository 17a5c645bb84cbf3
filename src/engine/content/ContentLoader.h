#pragma once
// ContentLoader: builds scenes, templates and assets from content files (JSON with comments)
// under a content directory. References between files are paths relative to the content root,
// with forward slashes; a path can never reach outside the root.
//
// A file with any error builds nothing that runs: the whole file is built outside any world,
// every reference and wiring is resolved, every error of the file is collected, and only a clean
// file is handed over (LoadScene adopts it into the world, running its hooks as one batch).
//
//   auto& loader = engine::content::ContentLoader::Shared();
//   auto loaded = loader.LoadScene("scenes/Level.scene.json", world);
//   for (const auto& e : loaded.errors) engine::Log::Error(e.ToString());
//
// Two modes. The shared loader is live: it reads Resources::ContentRoot(), caches templates for
// the process, and resolves asset references through Resources (so the game and the scenes share
// asset objects). A checking loader (constructed with a directory) reads only that directory and
// never enables anything; ContentCheck uses one.
//
// Types must be registered (the app's RegisterAllTypes) before anything is loaded. The shared
// loader registers its Resources loader ("content-assets") when first used; call
// RegisterResourceLoader at start-up so that it is in place before any resource folder loads.
//
// Threading: main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"

namespace engine {
class Node;
class World;
}  // namespace engine

namespace engine::content {

class AssetLibrary;
class BuildContext;
class TemplateLibrary;

// A scene built outside any world.
struct SceneBuild {
  std::string name;                          // the scene's "name"
  std::vector<std::unique_ptr<Node>> roots;  // the top-level nodes in file order; empty on error
  std::vector<ContentError> errors;
  bool ok() const { return errors.empty(); }
};

// A scene loaded into a world.
struct SceneLoad {
  std::string name;
  std::vector<Node*> roots;  // adopted into the world; empty on error
  std::vector<ContentError> errors;
  bool ok() const { return errors.empty(); }
};

class ContentLoader {
 public:
  enum class Mode { Live, Check };

  // The process's live loader.
  static ContentLoader& Shared();
  // Told a resource folder (relative to the content root) and its errors, after it loaded with
  // errors; its bad files contribute nothing, so a program may rather stop than run without them.
  using FolderFailed = std::function<void(const std::string& folder, const std::vector<std::string>& errors)>;

  // Lets Resources::LoadAll read content asset files through the shared loader. Harmless to call
  // again; the latest onFailed (if any) is the one told.
  static void RegisterResourceLoader(FolderFailed onFailed = {});

  // A checking loader over root.
  explicit ContentLoader(std::filesystem::path root);
  ~ContentLoader();
  ContentLoader(const ContentLoader&) = delete;
  ContentLoader& operator=(const ContentLoader&) = delete;

  Mode mode() const { return m_mode; }
  std::filesystem::path root() const;

  // A scene file (path relative to the root), built outside any world.
  SceneBuild BuildScene(std::string_view path);
  // The same from text, reported as the file path (which need not exist).
  SceneBuild BuildSceneFromText(std::string_view text, std::string_view path);
  // Builds a scene file and, only when it is free of errors, adopts it into world.
  SceneLoad LoadScene(std::string_view path, World& world);
  // A template file's tree outside any world, cached; null (and errors) when it has errors.
  std::shared_ptr<const Node> LoadTemplate(std::string_view path,
                                           std::vector<ContentError>* errors = nullptr);
  // Forgets cached templates (tests and tools that change content under a running loader).
  void ForgetTemplates();

  // Internal, for the loader's parts.
  TemplateLibrary& templates() { return *m_templates; }
  AssetLibrary& assets() { return *m_assets; }
  // The path written at pointer in from's file as a checked path relative to the root, or nothing
  // after reporting: malformed, leaving the root, or not an existing file (what names it:
  // "template file").
  std::optional<std::string> CheckReference(BuildContext& from, std::string_view written,
                                            const std::string& pointer, const char* what);

 private:
  ContentLoader(Mode mode, std::filesystem::path root);
  SceneBuild Build(std::string_view text, const std::string& path);

  Mode m_mode;
  std::filesystem::path m_root;  // for a checking loader
  std::unique_ptr<TemplateLibrary> m_templates;
  std::unique_ptr<AssetLibrary> m_assets;
};

}  // namespace engine::content
