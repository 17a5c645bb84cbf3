#pragma once
// DataAssetLoader: reads the data assets of the resource folder "data" from JSON files, until the
// engine has a general content format. A file holds one asset object or an array of them:
//
//   // coins.json (comments are allowed)
//   [ { "kind": "int",     "name": "CoinsAmount", "value": 0 },
//     { "kind": "vector3", "name": "SpawnPoint",  "value": [0, 0, 30], "useNameAsKey": false } ]
//
// Kinds and values: "bool" (true/false), "int" (a whole number that fits 32 bits), "float" (a finite
// number), "string", "vector2" [x, y], "vector3" [x, y, z], "quaternion" [x, y, z, w]. Optional:
// "useNameAsKey" (default true), "saveRuntimeEditorChanges", "allowChangesInDrawer" (booleans).
//
// Every problem is reported, with the file, the JSON path inside it and what was expected; a file
// with any problem contributes no asset at all, so nothing half-loaded runs. Two assets of one kind
// that both use the same name as key would fight over one entry: the later one is reported and its
// file dropped. Loading does not enable the assets: the caller enables them (OnEnabled), which
// writes their starting values into the bank.
//
// Threading: any thread (it touches no bank state); the assets it returns belong to the caller and
// must then be used on the main thread.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "databank/ScriptableDataBase.h"

namespace ZelvoGames::Internal::DataBank {

struct DataAssetError {
  std::filesystem::path file;
  // JSON pointer to the offending value inside the file, e.g. "/2/value/1"; empty for problems of
  // the file as a whole (unreadable, syntax error).
  std::string jsonPath;
  // What is wrong and what was expected.
  std::string message;

  // "data/coins.json: at /2/kind: unknown kind ..." (or without the "at" part for the whole file).
  std::string ToString() const;
};

struct DataAssetLoadResult {
  // In file path order (sorted, subfolders included), then in order within each file.
  std::vector<std::unique_ptr<ScriptableDataBase>> assets;
  std::vector<DataAssetError> errors;

  bool ok() const { return errors.empty(); }
};

class DataAssetLoader {
 public:
  DataAssetLoader() = delete;

  // Loads every *.json file under folder, recursively. A missing folder is one error.
  static DataAssetLoadResult LoadDataAssets(const std::filesystem::path& folder);

  // Loads one file.
  static DataAssetLoadResult LoadFile(const std::filesystem::path& file);

  // Parses text as the content of a file called source (used in error messages).
  static DataAssetLoadResult Parse(std::string_view text, const std::filesystem::path& source);
};

}  // namespace ZelvoGames::Internal::DataBank
