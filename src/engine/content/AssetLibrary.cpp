#include "engine/content/AssetLibrary.h"

#include <algorithm>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentPath.h"
#include "engine/content/NameSuggestion.h"
#include "engine/core/Asset.h"
#include "engine/core/Resources.h"

namespace engine::content {

using Status = AssetFolderReader::Status;

AssetLibrary::~AssetLibrary() = default;

// The path is joined to the root as written, with forward slashes but no tidying, so "data" and
// "data/" would give different keys.
std::string AssetLibrary::Key(const std::string& path) const {
  return (m_loader.root() / path).generic_string();
}

std::vector<AssetFolderReader::File> AssetLibrary::ReadFolder(const std::string& folder,
                                                              ContentReport& report) {
  // Reading a folder can lead back into Find and on to another folder, so this is a stack. Find
  // searches it to detect folders that refer to each other.
  m_reading.push_back(folder);
  std::vector<AssetFolderReader::File> files = AssetFolderReader::Read(m_loader, folder, report);
  m_reading.pop_back();
  m_readFolders.insert(Key(folder));
  for (AssetFolderReader::File& file : files) {
    // Failed and foreign files get a record too, so that Find can say why they provide nothing. A
    // second read of the folder replaces the old handles.
    FileRecord& record = m_files[Key(file.path)];
    record.status = file.status;
    record.assets.clear();
    for (const auto& asset : file.assets)
      record.assets.emplace_back(asset->name(), Handle<Asset>(asset.get()));
  }
  return files;
}

std::vector<std::unique_ptr<Asset>> AssetLibrary::ReadForResources(const std::filesystem::path& folder,
                                                                   std::vector<std::string>& errors) {
  ContentReport report;
  std::vector<std::unique_ptr<Asset>> assets;
  for (AssetFolderReader::File& file : ReadFolder(ContentPath::Relative(m_loader.root(), folder), report))
    for (auto& asset : file.assets) assets.push_back(std::move(asset));
  for (const ContentError& e : report.TakeErrors()) errors.push_back(e.ToString());
  return assets;
}

const std::vector<ContentError>& AssetLibrary::CheckFolder(const std::string& folder) {
  // Each folder is read once and its result kept, even when it had errors. m_checked owns the
  // assets, which keeps the recorded handles alive, and as a std::map it leaves returned
  // references valid when other folders are added.
  auto found = m_checked.find(folder);
  if (found != m_checked.end()) return found->second.errors;
  ContentReport report;
  CheckedFolder checked;
  for (AssetFolderReader::File& file : ReadFolder(folder, report))
    for (auto& asset : file.assets) checked.assets.push_back(std::move(asset));
  checked.errors = report.TakeErrors();
  return m_checked.emplace(folder, std::move(checked)).first->second.errors;
}

Asset* AssetLibrary::Find(BuildContext& from, std::string_view written, const std::string& pointer) {
  // The first '#' splits the text, so an asset name may contain one: "data/a.json#x#y" names the
  // asset "x#y".
  const std::size_t hash = written.find('#');
  if (hash == std::string_view::npos) {
    from.Error(pointer,
               "expected \"<file>#<asset name>\" (like \"data/level-values.json#CoinsAmount\"), found " +
                   ContentError::Quote(written));
    return nullptr;
  }
  const std::string name(written.substr(hash + 1));
  if (name.empty()) {
    from.Error(pointer, "the asset name after '#' is empty; write \"<file>#<asset name>\"");
    return nullptr;
  }
  std::optional<std::string> checked =
      m_loader.CheckReference(from, written.substr(0, hash), pointer, "asset file");
  if (!checked) return nullptr;
  const std::string& path = *checked;
  const std::string folder = ContentPath::FolderOf(path);
  if (folder.empty()) {
    from.Error(pointer, "asset file " + ContentError::Quote(path) +
                            " is directly in the content root; asset files belong in a "
                            "resource folder (like data/)");
    return nullptr;
  }
  // This must come before the cycle test. The folder being read is itself in m_reading, so a
  // reference between two of its files would otherwise be reported as a cycle. Its records do not
  // exist yet either.
  if (from.localAssets() && from.localFolder() == folder) return from.localAssets()(path, name, pointer);
  if (std::find(m_reading.begin(), m_reading.end(), folder) != m_reading.end()) {
    from.Error(pointer, "resource folder " + ContentError::Quote(folder) +
                            " is still being read: its assets and this file refer to each "
                            "other in a cycle (move one of them to another folder)");
    return nullptr;
  }
  // Only the side effect matters here: the load is expected to fill m_files, which is searched
  // next.
  if (m_loader.mode() == ContentLoader::Mode::Live)
    Resources::LoadAll(folder);
  else
    CheckFolder(folder);

  auto record = m_files.find(Key(path));
  if (record == m_files.end()) {
    // With no record, m_readFolders tells the two causes apart: the folder never went through
    // ReadFolder, or it did and this file was not among those read.
    if (!m_readFolders.count(Key(folder)))
      from.Error(pointer, "resource folder " + ContentError::Quote(folder) +
                              " was loaded before the content loader's asset reader was "
                              "registered (call ContentLoader::RegisterResourceLoader at "
                              "start-up, before anything loads resources)");
    else
      from.Error(pointer,
                 ContentError::Quote(path) + " is not read as an asset file (asset files end in .json)");
    return nullptr;
  }
  switch (record->second.status) {
    case Status::Foreign:
      from.Error(pointer, ContentError::Quote(path) +
                              " is not a content asset file (expected {\"kind\": \"assets\", ...} or "
                              "{\"kind\": \"asset\", ...})");
      return nullptr;
    case Status::Failed:
      from.Error(pointer, "asset file " + ContentError::Quote(path) +
                              " has errors (listed with that file), so it provides no assets");
      return nullptr;
    case Status::Ok:
      break;
  }
  std::vector<std::string> known;
  for (const auto& [assetName, handle] : record->second.assets) {
    if (assetName == name) {
      if (Asset* asset = handle.Get()) return asset;
      from.Error(pointer, "asset " + ContentError::Quote(name) + " of " + path +
                              " is no longer loaded (the resource cache was cleared)");
      return nullptr;
    }
    known.push_back(assetName);
  }
  from.Error(pointer, path + " has no asset named " + ContentError::Quote(name) +
                          NameSuggestion::DidYouMean(name, known));
  return nullptr;
}

}  // namespace engine::content
