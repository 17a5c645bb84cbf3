/*
 * Turns scene text into detached node trees and, on request, hands them to a World. LoadScene goes
 * through BuildScene, which checks and reads the path, to Build, which parses the text, builds the
 * nodes and runs the deferred work; BuildSceneFromText enters at Build with text already read.
 * Errors come back in the results, and a scene with errors yields no roots. Each loader owns its
 * template and asset libraries; the shared live one also serves Resources as a folder reader.
 */
#include "engine/content/ContentLoader.h"

#include <system_error>

#include "engine/content/AssetLibrary.h"
#include "engine/content/BuildContext.h"
#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentPath.h"
#include "engine/content/JsonPointer.h"
#include "engine/content/NodeTreeBuilder.h"
#include "engine/content/TemplateLibrary.h"
#include "engine/core/Asset.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine::content {

namespace {
// Set by any registration, so that creating the shared loader later does not replace a reader
// registered earlier with its own onFailed.
bool g_resourceLoaderRegistered = false;
}  // namespace

ContentLoader& ContentLoader::Shared() {
  // Never destroyed: cached templates hold objects that must not outlive the object table's
  // users at exit in an arbitrary order.
  static ContentLoader* shared = [] {
    auto* loader = new ContentLoader(Mode::Live, {});
    // Not when the registered reader itself is what creates the loader: replacing a loader while
    // Resources runs it would destroy the function being called.
    if (!g_resourceLoaderRegistered) RegisterResourceLoader();
    return loader;
  }();
  return *shared;
}

void ContentLoader::RegisterResourceLoader(FolderFailed onFailed) {
  g_resourceLoaderRegistered = true;
  auto load = [onFailed = std::move(onFailed)](const std::filesystem::path& folder,
                                               std::vector<std::string>& errors) {
    // errors may already hold entries from the caller. Only those added by this read go to
    // onFailed: with 2 before and 5 after, the last three.
    const std::size_t before = errors.size();
    auto assets = Shared().assets().ReadForResources(folder, errors);
    if (onFailed && errors.size() > before)
      onFailed(ContentPath::Relative(Shared().root(), folder),
               std::vector<std::string>(errors.begin() + static_cast<std::ptrdiff_t>(before), errors.end()));
    return assets;
  };
  // Cached templates hold handles to the folders' assets: read anew after an unload.
  Resources::RegisterLoader("content-assets", std::move(load), [] { Shared().ForgetTemplates(); });
}

ContentLoader::ContentLoader(std::filesystem::path root) : ContentLoader(Mode::Check, std::move(root)) {}

ContentLoader::ContentLoader(Mode mode, std::filesystem::path root)
    : m_mode(mode),
      m_root(std::move(root)),
      m_templates(std::make_unique<TemplateLibrary>(*this)),
      m_assets(std::make_unique<AssetLibrary>(*this)) {}

ContentLoader::~ContentLoader() = default;

// A live loader asks Resources at each call instead of keeping a copy of the root, so m_root,
// which Shared leaves empty, plays no part there.
std::filesystem::path ContentLoader::root() const {
  return m_mode == Mode::Live ? Resources::ContentRoot() : m_root;
}

void ContentLoader::ForgetTemplates() {
  m_templates->Clear();
}

// Gives back the written path if it names a regular file inside the root; otherwise reports the
// first problem through from, at pointer. The written form is tested before the disk is touched.
// The text of what opens the not-found message.
std::optional<std::string> ContentLoader::CheckReference(BuildContext& from, std::string_view written,
                                                         const std::string& pointer, const char* what) {
  std::string problem = ContentPath::Problem(written);
  if (!problem.empty()) {
    from.Error(pointer, problem);
    return std::nullopt;
  }
  std::string path(written);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(root() / path, ec)) {
    from.Error(pointer, std::string(what) + " " + ContentError::Quote(path) +
                            " not found (paths are relative to the content root)");
    return std::nullopt;
  }
  if (!ContentPath::StaysInside(root(), path)) {
    from.Error(pointer, "path " + ContentError::Quote(path) +
                            " leads outside the content directory (through a symbolic link)");
    return std::nullopt;
  }
  return path;
}

SceneBuild ContentLoader::Build(std::string_view text, const std::string& path) {
  SceneBuild out;
  ContentReport report;
  ContentValue document;
  if (ContentDocument::Parse(text, path, document, report)) {
    BuildContext context(*this, report, path, BuildContext::FileKind::Scene);
    if (!document.isObject()) {
      context.Error("",
                    "expected a scene file ({\"kind\": \"scene\", \"name\": ..., \"nodes\": [...]}), found " +
                        document.Describe());
    } else {
      for (const auto& [key, value] : document.members())
        if (key != "kind" && key != "name" && key != "nodes")
          context.Error(JsonPointer::Child("", key), "unknown scene file key " + ContentError::Quote(key) +
                                                         " (expected \"kind\", \"name\" and \"nodes\")");
      const ContentValue* kind = document.Find("kind");
      if (!kind || !kind->isString() || kind->string() != "scene")
        context.Error(kind ? "/kind" : "", "expected \"kind\": \"scene\" in a scene file" +
                                               (kind ? ", found " + kind->Describe() : std::string()));
      // The default name drops two extensions: scenes/Level.scene.json gives Level.scene, then
      // Level.
      out.name = std::filesystem::path(path).stem().stem().string();
      if (const ContentValue* name = document.Find("name")) {
        if (name->isString())
          out.name = name->string();
        else
          context.Error("/name", "expected the scene's name as a string, found " + name->Describe());
      }
      if (const ContentValue* nodes = document.Find("nodes")) {
        if (!nodes->isArray()) {
          context.Error("/nodes", "expected an array of nodes, found " + nodes->Describe());
        } else {
          NodeTreeBuilder builder(context);
          // A null node is left out and the loop goes on, so later roots are still checked.
          // Pointers use the index in the file, which can then differ from the index in out.roots.
          for (std::size_t i = 0; i < nodes->items().size(); ++i)
            if (auto node = builder.Build(nodes->items()[i], JsonPointer::Child("/nodes", i)))
              out.roots.push_back(std::move(node));
        }
      }
      // Runs once, after the last root has been built and before the errors are taken, so that
      // errors it adds count too.
      context.RunDeferred();
    }
  }
  out.errors = report.TakeErrors();
  // Nothing of a faulty file may run; its detached nodes go without having run a hook.
  if (!out.errors.empty()) out.roots.clear();
  return out;
}

SceneBuild ContentLoader::BuildScene(std::string_view path) {
  ContentReport report;
  BuildContext context(*this, report, std::string(path), BuildContext::FileKind::Scene);
  // This check and ReadFile write to the same report, so one TakeErrors covers either failure.
  std::optional<std::string> checked = CheckReference(context, path, "", "scene file");
  std::string text;
  if (!checked || !ContentDocument::ReadFile(root() / *checked, *checked, text, report)) {
    SceneBuild failed;
    failed.errors = report.TakeErrors();
    return failed;
  }
  return Build(text, *checked);
}

SceneBuild ContentLoader::BuildSceneFromText(std::string_view text, std::string_view path) {
  return Build(text, std::string(path));
}

SceneLoad ContentLoader::LoadScene(std::string_view path, World& world) {
  SceneBuild built = BuildScene(path);
  SceneLoad out;
  out.name = built.name;
  out.errors = std::move(built.errors);
  // Returns before the world is touched: a scene with errors adds no nodes to it.
  if (!out.errors.empty()) return out;
  // Lives until the return, so all the roots are adopted within one batch. The built roots are
  // moved into the world; out.roots keeps only their addresses.
  World::Batch batch(world);
  for (auto& root : built.roots) out.roots.push_back(&world.Adopt(std::move(root)));
  return out;
}

// The errors found replace the contents of *errors rather than adding to them. With a null errors
// they are dropped, and the caller has just the returned pointer to go by.
std::shared_ptr<const Node> ContentLoader::LoadTemplate(std::string_view path,
                                                        std::vector<ContentError>* errors) {
  std::vector<ContentError> found;
  std::shared_ptr<const Node> tree = m_templates->Load(std::string(path), found);
  if (errors) *errors = std::move(found);
  return tree;
}

}  // namespace engine::content
