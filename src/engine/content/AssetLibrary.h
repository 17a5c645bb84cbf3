#pragma once
// AssetLibrary: resolves the asset references of content files, {"asset": "<file>#<name>"}, and
// remembers which file each asset came from. Internal to the content loader.
//
// A live loader goes through Resources: the referenced file's resource folder (the first part of
// its path, "data" for "data/level-values.json") is loaded with Resources::LoadAll, so a scene
// and the game share the same objects, enabled once. A checking loader reads folders itself and
// keeps the assets privately, never enabled, for as long as it lives.
//
// Threading: main thread.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetFolderReader.h"
#include "engine/content/BuildContext.h"
#include "engine/content/ContentError.h"
#include "engine/core/Asset.h"
#include "engine/core/Object.h"

namespace engine::content {

class ContentLoader;

class AssetLibrary {
 public:
  explicit AssetLibrary(ContentLoader& loader) : m_loader(loader) {}
  ~AssetLibrary();
  AssetLibrary(const AssetLibrary&) = delete;
  AssetLibrary& operator=(const AssetLibrary&) = delete;

  // The asset a reference written at pointer in from's file names; null after reporting.
  Asset* Find(BuildContext& from, std::string_view written, const std::string& pointer);

  // The Resources loader's work for one folder (an absolute path under the content root): its
  // assets, with a message per problem appended to errors.
  std::vector<std::unique_ptr<Asset>> ReadForResources(const std::filesystem::path& folder,
                                                       std::vector<std::string>& errors);
  // A checking loader's read of a folder (relative to the content root), once; its errors.
  const std::vector<ContentError>& CheckFolder(const std::string& folder);

 private:
  struct FileRecord {
    AssetFolderReader::Status status = AssetFolderReader::Status::Ok;
    std::vector<std::pair<std::string, Handle<Asset>>> assets;
  };
  struct CheckedFolder {
    std::vector<std::unique_ptr<Asset>> assets;
    std::vector<ContentError> errors;
  };

  std::vector<AssetFolderReader::File> ReadFolder(const std::string& folder, ContentReport& report);
  std::string Key(const std::string& path) const;

  ContentLoader& m_loader;
  std::map<std::string, FileRecord> m_files;  // by full path
  std::set<std::string> m_readFolders;        // full paths of the folders read
  std::vector<std::string> m_reading;         // folders being read, for cycles between folders
  std::map<std::string, CheckedFolder> m_checked;
};

}  // namespace engine::content
