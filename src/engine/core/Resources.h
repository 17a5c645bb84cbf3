#pragma once
// Resources: assets loaded by folder name from the content directory (content/<folder>/...).
// A folder is loaded once per process: the first LoadAll reads it through every registered
// loader, enables each new asset (Asset::OnEnabled) and keeps it; later calls return the same
// assets. Loaders report bad files as messages; a bad file contributes nothing.
//
//   auto data = engine::Resources::LoadAll<ScriptableDataBase>("data");
//
// Threading: main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class Resources {
 public:
  // Reads the assets of one folder; appends a message per bad file to errors.
  using Loader = std::function<std::vector<std::unique_ptr<Asset>>(const std::filesystem::path& folder,
                                                                   std::vector<std::string>& errors)>;

  // The content directory: set explicitly, else $SPINFORGE_CONTENT_DIR, else the source tree's
  // content/ folder this program was built from, else ./content.
  static void SetContentRoot(std::filesystem::path root);
  static std::filesystem::path ContentRoot();

  // Loaders are tried on every folder, in registration order; registering the same name again
  // replaces the earlier loader. onUnload, when given, runs in UnloadAll before the assets go, so a
  // loader that keeps anything pointing at them (cached templates) can let go of it.
  static void RegisterLoader(std::string name, Loader loader, std::function<void()> onUnload = {});

  static std::vector<Asset*> LoadAll(std::string_view folder);
  template <class T>
  static std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> out;
    for (Asset* a : LoadAll(folder))
      if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
    return out;
  }
  // Messages of the last load of a folder (empty when it was clean).
  static std::vector<std::string> Errors(std::string_view folder);

  // Forgets every loaded asset (tests and tools; the game never unloads).
  static void UnloadAll();
};

}  // namespace engine
