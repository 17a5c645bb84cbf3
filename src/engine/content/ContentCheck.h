#pragma once
// ContentCheck: validates every content file under a directory without running anything: the
// scene list and every scene it names, every scene, template and asset file, with every error.
// Scenes and templates are built outside any world and thrown away; asset files are read into
// a private loader and never enabled, so nothing reaches the data bank or the game.
//
//   auto result = engine::content::ContentCheck::Run("content");
//   for (const auto& e : result.errors) std::cerr << e.ToString() << "\n";
//   return result.ok() ? 0 : 1;
//
// Files are recognised by their "kind" ("scene", "template", "asset", "assets") and scenes.json
// at the root by its place; an object with any other kind, or none, is an error (ContentKind).
// Files whose top level is not an object (another loader's format) are listed as skipped.
// Types must be registered first. Threading: main thread.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"

namespace engine::content {

struct ContentCheckResult {
  std::vector<ContentError> errors;
  std::vector<std::string> checkedFiles;  // relative to the directory, sorted
  std::vector<std::string> skippedFiles;  // *.json files of another format (no object at the top)
  bool ok() const { return errors.empty(); }
};

class ContentCheck {
 public:
  ContentCheck() = delete;
  static ContentCheckResult Run(const std::filesystem::path& directory);
};

}  // namespace engine::content
