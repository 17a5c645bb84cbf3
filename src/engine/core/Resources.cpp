/*
 * Loads folders of assets through registered loaders and caches them by folder name in one
 * process-wide state. LoadAll resolves the content directory, runs the loaders, stores the result
 * and then enables the assets; later calls read the cache. Loaders must therefore be registered
 * and the root set before a folder's first load, since neither change touches a folder already
 * cached.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Folder {
  std::vector<std::unique_ptr<Asset>> assets;
  std::vector<std::string> errors;
};

struct RegisteredLoader {
  std::string name;
  Resources::Loader load;
  std::function<void()> onUnload;
};

struct ResourceState {
  std::filesystem::path root;
  std::vector<RegisteredLoader> loaders;
  // The transparent comparison lets find take a string_view without building a string.
  std::map<std::string, Folder, std::less<>> folders;
};

ResourceState& State() {
  static ResourceState state;
  return state;
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
  State().root = std::move(root);
}

std::filesystem::path Resources::ContentRoot() {
  ResourceState& s = State();
  if (!s.root.empty()) return s.root;
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv("SPINFORGE_CONTENT_DIR"); env && *env) return env;
#ifdef SPINFORGE_SOURCE_CONTENT_DIR
  if (std::filesystem::is_directory(SPINFORGE_SOURCE_CONTENT_DIR)) return SPINFORGE_SOURCE_CONTENT_DIR;
#endif
  return "content";
}

void Resources::RegisterLoader(std::string name, Loader loader, std::function<void()> onUnload) {
  auto& loaders = State().loaders;
  for (auto& l : loaders)
    if (l.name == name) {
      // Replacing in place keeps the loader's position, and so the order of the assets it yields.
      l.load = std::move(loader);
      l.onUnload = std::move(onUnload);
      return;
    }
  loaders.push_back({std::move(name), std::move(loader), std::move(onUnload)});
}

std::vector<Asset*> Resources::LoadAll(std::string_view folder) {
  ResourceState& s = State();
  auto it = s.folders.find(folder);
  if (it == s.folders.end()) {
    Folder loaded;
    std::filesystem::path dir = ContentRoot() / std::string(folder);
    if (!std::filesystem::is_directory(dir)) {
      // A missing folder is cached as well, with no assets and this message, so it isn't looked
      // for again until UnloadAll.
      loaded.errors.push_back(dir.string() + ": resource folder not found (check the content directory)");
    } else {
      for (auto& l : s.loaders) {
        auto assets = l.load(dir, loaded.errors);
        for (auto& a : assets) loaded.assets.push_back(std::move(a));
      }
    }
    for (const auto& e : loaded.errors) Log::Error(e);
    // Stored before OnEnabled runs, so an asset that loads this same folder from there finds the
    // entry instead of reading the files again. Map iterators stay valid if it loads another
    // folder.
    it = s.folders.emplace(std::string(folder), std::move(loaded)).first;
    for (auto& a : it->second.assets) a->OnEnabled();
  }
  std::vector<Asset*> out;
  // The folder entry keeps ownership; these pointers are valid until UnloadAll.
  for (auto& a : it->second.assets) out.push_back(a.get());
  return out;
}

std::vector<std::string> Resources::Errors(std::string_view folder) {
  auto& folders = State().folders;
  auto it = folders.find(folder);
  return it == folders.end() ? std::vector<std::string>{} : it->second.errors;
}

void Resources::UnloadAll() {
  for (auto& l : State().loaders)
    if (l.onUnload) l.onUnload();
  State().folders.clear();
}

}  // namespace engine
