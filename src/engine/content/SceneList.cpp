/*
 * Turns a JSON list of scene paths into entries of a SceneManager. Read checks the list itself and
 * returns the paths that passed; Register calls it first and goes on only when the report is
 * empty, then adds one builder per scene in list order. Here a scene file is opened just for its
 * display name; the real load happens later, inside the builder, through the same ContentLoader.
 */
#include "engine/content/SceneList.h"

#include <filesystem>

#include "engine/content/BuildContext.h"
#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/content/JsonPointer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine::content {

std::vector<std::string> SceneList::Read(ContentLoader& loader, std::string_view path,
                                         ContentReport& report) {
  std::vector<std::string> scenes;
  const std::string file(path);
  BuildContext context(loader, report, file, BuildContext::FileKind::Scene);
  std::string text;
  ContentValue document;
  if (!ContentDocument::ReadFile(loader.root() / file, file, text, report) ||
      !ContentDocument::Parse(text, file, document, report))
    return scenes;
  const ContentValue* list = document.isObject() ? document.Find("scenes") : nullptr;
  if (!list || !list->isArray()) {
    // The error points at "/scenes" when the key exists but is no array, and at the whole document
    // when the key is missing or the document is no object.
    context.Error(list ? "/scenes" : "",
                  "expected a scene list ({\"scenes\": [\"scenes/Level.scene.json\", ...]})");
    return scenes;
  }
  for (const auto& [key, value] : document.members())
    if (key != "scenes")
      context.Error(JsonPointer::Child("", key),
                    "unknown scene list key " + ContentError::Quote(key) + " (expected \"scenes\")");
  // A bad entry is skipped and reading goes on, so one run reports the problems of several
  // entries. The result is then shorter than the list and its positions no longer match, so
  // callers must look at report before using them as build indices.
  for (std::size_t i = 0; i < list->items().size(); ++i) {
    const ContentValue& entry = list->items()[i];
    const std::string at = JsonPointer::Child("/scenes", i);
    if (!entry.isString()) {
      context.Error(at, "expected a scene file path as a string, found " + entry.Describe());
      continue;
    }
    if (std::optional<std::string> scene = loader.CheckReference(context, entry.string(), at, "scene file"))
      scenes.push_back(*scene);
  }
  return scenes;
}

std::vector<ContentError> SceneList::Register(SceneManager& manager, std::string_view path,
                                              ContentLoader& loader, LoadFailed onLoadFailed) {
  ContentReport report;
  std::vector<std::string> scenes = Read(loader, path, report);
  if (!report.empty()) return report.TakeErrors();
  // Two stem() calls take off both extensions: "scenes/Level.scene.json" gives "Level.scene", then
  // "Level".
  for (const std::string& scene : scenes) {
    // The build list shows names before any scene loads; a file that cannot be read yet is
    // listed by its file name and reports its errors when it loads.
    std::string name = std::filesystem::path(scene).stem().stem().string();
    // A report of its own, dropped at the end of the round, keeps an unreadable scene file from
    // making the whole registration fail.
    ContentReport ignored;
    std::string text;
    ContentValue document;
    if (ContentDocument::ReadFile(loader.root() / scene, scene, text, ignored) &&
        ContentDocument::Parse(text, scene, document, ignored))
      if (const ContentValue* written = document.Find("name"); written && written->isString())
        name = written->string();
    // The builder runs after this function has returned, so it holds copies of scene and
    // onLoadFailed but only a pointer to the loader. The loader must outlive the registered
    // builders.
    ContentLoader* from = &loader;
    manager.AddScene(name, [from, scene, onLoadFailed](World& world) {
      SceneLoad loaded = from->LoadScene(scene, world);
      for (const ContentError& e : loaded.errors) Log::Error(e.ToString());
      if (loaded.ok()) return;
      const std::size_t count = loaded.errors.size();
      Log::Error("{}: the scene was not loaded ({} {} above); fix the file and load it again", scene, count,
                 count == 1 ? "error" : "errors");
      if (onLoadFailed) onLoadFailed(scene, loaded.errors);
    });
  }
  return {};
}

}  // namespace engine::content
