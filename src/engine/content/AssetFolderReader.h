#pragma once
// AssetFolderReader: reads the asset files of one resource folder. Internal to the content
// loader; the Resources loader and ContentCheck both read folders through it.
//
//   { "kind": "assets", "assets": [ { "type": "IntScriptableData", "name": "CoinsAmount",
//                                     "fields": { "m_editorValue": 0 } }, ... ] }
//   { "kind": "asset", "type": "IntScriptableData", "name": "CoinsAmount", "fields": { ... } }
//
// Every *.json file under the folder (subfolders included) is read in sorted path order. Files
// of other kinds (scenes, templates, other loaders' formats) are left alone; a file whose kind is
// missing or unknown is an error (ContentKind) and contributes nothing. Asset names are
// unique in the folder: the file that repeats a name is reported (naming both files) and
// contributes nothing. Assets may refer to other assets of the same folder, in any file; a file
// with any error contributes nothing, and neither does a file that refers to one.
//
// The assets come back created, named and filled in but not enabled. Threading: main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentReport.h"
#include "engine/core/Asset.h"

namespace engine::content {

class ContentLoader;

class AssetFolderReader {
 public:
  enum class Status { Ok, Failed, Foreign };
  struct File {
    std::string path;  // relative to the content root
    Status status = Status::Ok;
    std::vector<std::unique_ptr<Asset>> assets;  // in file order; empty unless Ok
  };

  AssetFolderReader() = delete;
  // folder is relative to the loader's content root ("data").
  static std::vector<File> Read(ContentLoader& loader, const std::string& folder, ContentReport& report);
};

}  // namespace engine::content
