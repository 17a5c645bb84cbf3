/*
 * Takes a resource folder's JSON files to finished assets in stages, each run over all the files
 * before the next: parse and classify, declare the assets, write their fields, spread failures,
 * hand over. Declaring everything first lets a field point at an asset of a later file, or of one
 * that points back. The stages share one FileState per file. Its status starts as Ok, and a file
 * that has left Ok is passed over by later stages and yields no assets, while the other files
 * carry on.
 */
#include "engine/content/AssetFolderReader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/content/BuildContext.h"
#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentKind.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentPath.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/ContentValue.h"
#include "engine/content/JsonPointer.h"
#include "engine/content/NameSuggestion.h"
#include "engine/content/ValueReader.h"
#include "engine/core/Asset.h"

namespace engine::content {
namespace {

using reflection::Registry;
using Status = AssetFolderReader::Status;

// fields points into the document of the owning FileState, so items are made only once the vector
// of states has stopped growing. It is null when the entry has no "fields", and the asset then
// keeps its defaults.
struct Item {
  std::unique_ptr<Asset> asset;
  rttr::type type = rttr::type::get<void>();
  const ContentValue* fields = nullptr;
  std::string pointer;
};

struct FileState {
  std::string path;
  ContentValue document;
  Status status = Status::Ok;
  std::vector<Item> items;
  std::map<std::string, std::string> dependsOn;  // file of this folder -> where the first reference is
};

// A missing folder sets ec, which ends the loop at once and gives an empty list without a report.
std::vector<std::string> FilesUnder(const std::filesystem::path& root, const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  auto options = std::filesystem::directory_options::skip_permission_denied;
  for (auto it = std::filesystem::recursive_directory_iterator(root / folder, options, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The extension must match exactly, so "A.JSON" is passed over, and a directory called
    // "x.json" is not taken for a file. is_regular_file follows links, which is why Read still
    // checks where each path leads.
    if (it->path().extension() == ".json" && it->is_regular_file(ec))
      files.push_back(ContentPath::Relative(root, it->path()));
  }
  // Directory iteration has no defined order. Sorting also settles name clashes: if a.json and
  // b.json both name an asset "Coins", a.json claims it and b.json gets the error.
  std::sort(files.begin(), files.end());
  return files;
}

// Pass one: the file's assets, created and named, with their names claimed in the folder.
void Declare(FileState& file, std::map<std::string, std::pair<std::string, std::string>>& names,
             ContentReport& report) {
  const ContentValue& doc = file.document;
  auto error = [&](const std::string& pointer, std::string message) {
    report.Add(file.path, pointer, std::move(message));
    file.status = Status::Failed;
  };
  // Read calls this only for files that ContentKind::Of classed as Asset or Assets, so "kind" is
  // used without a null check.
  const bool many = doc.Find("kind")->string() == "assets";
  // Both file shapes become one list of entries with their pointers. A single-asset file is its
  // own entry, and its empty pointer stands for the whole document.
  std::vector<std::pair<const ContentValue*, std::string>> entries;
  if (many) {
    for (const auto& [key, value] : doc.members())
      if (key != "kind" && key != "assets")
        error(JsonPointer::Child("", key), "unknown key " + ContentError::Quote(key) +
                                               " in an asset file (expected \"kind\" and \"assets\")");
    const ContentValue* assets = doc.Find("assets");
    if (!assets || !assets->isArray()) {
      error(assets ? "/assets" : "", "an asset file of kind \"assets\" needs \"assets\": an array of assets");
      return;
    }
    for (std::size_t i = 0; i < assets->items().size(); ++i)
      entries.emplace_back(&assets->items()[i], JsonPointer::Child("/assets", i));
  } else {
    entries.emplace_back(&doc, "");
  }
  // This file's names are kept apart from the folder's until the loop ends, so that a repeat
  // within the file gets its own message.
  std::map<std::string, std::string> own;
  for (const auto& [entry, pointer] : entries) {
    if (!entry->isObject()) {
      error(pointer, "expected an asset ({\"type\": ..., \"name\": ..., \"fields\": {...}}), found " +
                         entry->Describe());
      continue;
    }
    // "kind" may stand beside an asset's keys only in a single-asset file, where the entry is the
    // document itself.
    for (const auto& [key, value] : entry->members())
      if (key != "type" && key != "name" && key != "fields" && !(key == "kind" && !many))
        error(JsonPointer::Child(pointer, key),
              "unknown asset key " + ContentError::Quote(key) +
                  " (expected \"type\", \"name\" and \"fields\")" +
                  NameSuggestion::DidYouMean(key, {"type", "name", "fields"}));
    const ContentValue* typeName = entry->Find("type");
    const ContentValue* name = entry->Find("name");
    const std::string nameAt = JsonPointer::Child(pointer, "name");
    if (!name || !name->isString() || name->string().empty()) {
      error(name ? nameAt : pointer,
            "an asset needs \"name\": a non-empty string, unique in its resource folder");
    } else if (auto mine = own.find(name->string()); mine != own.end()) {
      error(nameAt, "asset name " + ContentError::Quote(name->string()) +
                        " is used twice in this file (first at " + mine->second + ")");
    } else if (auto taken = names.find(name->string()); taken != names.end()) {
      error(nameAt, "asset name " + ContentError::Quote(name->string()) + " is already used by " +
                        taken->second.first + " (at " + taken->second.second +
                        "); asset names must be unique in a resource folder, so this file "
                        "contributes nothing");
    } else {
      own.emplace(name->string(), nameAt);
    }
    if (!typeName || !typeName->isString()) {
      error(typeName ? JsonPointer::Child(pointer, "type") : pointer,
            "an asset needs \"type\": the name of an asset type");
      continue;
    }
    const std::string typeAt = JsonPointer::Child(pointer, "type");
    // Resolve reports by itself, not through the error lambda, so its errors are noticed by the
    // report having grown.
    std::size_t before = report.size();
    rttr::type type =
        ContentTypes::Resolve(typeName->string(), ContentTypes::Role::Asset, file.path, typeAt, report);
    if (report.GrewSince(before)) file.status = Status::Failed;
    if (!type.is_valid()) continue;
    std::unique_ptr<Asset> asset = Registry::CreateAsset(type);
    if (!asset) {
      error(typeAt, ContentTypes::NotCreatable(typeName->string(), ContentTypes::Role::Asset));
      continue;
    }
    if (name && name->isString()) asset->SetName(name->string());
    const ContentValue* fields = entry->Find("fields");
    file.items.push_back({std::move(asset), type, fields, JsonPointer::Child(pointer, "fields")});
  }
  // Names are claimed even by a file that fails, so the repeat is reported whichever file is wrong.
  for (const auto& [name, pointer] : own) names.emplace(name, std::make_pair(file.path, pointer));
}

}  // namespace

std::vector<AssetFolderReader::File> AssetFolderReader::Read(ContentLoader& loader, const std::string& folder,
                                                             ContentReport& report) {
  const std::filesystem::path root = loader.root();
  std::vector<FileState> states;
  for (const std::string& path : FilesUnder(root, folder)) {
    FileState& file = states.emplace_back();
    file.path = path;
    if (!ContentPath::StaysInside(root, path)) {
      report.Add(path, "", "the file leads outside the content directory (a symbolic link); it is not read");
      file.status = Status::Failed;
      continue;
    }
    std::string text;
    // A separate report shows whether this file had parse errors even when Parse returned true.
    ContentReport parsing;
    if (!ContentDocument::ReadFile(root / path, path, text, parsing) ||
        !ContentDocument::Parse(text, path, file.document, parsing) || !parsing.empty()) {
      report.Append(parsing.TakeErrors());
      file.status = Status::Failed;
      continue;
    }
    switch (ContentKind::Of(file.document, path, report)) {
      case ContentKind::Kind::Asset:
      case ContentKind::Kind::Assets:
        break;
      case ContentKind::Kind::Broken:
        file.status = Status::Failed;
        break;
      default:
        // Foreign is not an error: nothing is reported here, only later if an asset refers to the
        // file.
        file.status = Status::Foreign;
        break;
    }
  }

  std::map<std::string, std::pair<std::string, std::string>> names;  // name -> (file, pointer)
  for (FileState& file : states)
    if (file.status == Status::Ok) Declare(file, names, report);

  std::map<std::string, std::size_t> byPath;
  for (std::size_t i = 0; i < states.size(); ++i) byPath.emplace(states[i].path, i);

  for (FileState& file : states) {
    if (file.status != Status::Ok) continue;
    BuildContext context(loader, report, file.path, BuildContext::FileKind::Assets);
    // The lookup captures locals by reference. That holds because context, which keeps it, lives
    // for one turn of this loop, and RunDeferred has emptied the queue by the end of it.
    context.SetLocalAssets(
        folder, [&](const std::string& path, const std::string& name, const std::string& pointer) -> Asset* {
          auto found = byPath.find(path);
          if (found == byPath.end()) {
            context.Error(pointer, ContentError::Quote(path) +
                                       " is not read as an asset file (asset files end in .json)");
            return nullptr;
          }
          FileState& other = states[found->second];
          if (other.status == Status::Foreign) {
            context.Error(pointer, ContentError::Quote(path) +
                                       " is not a content asset file (expected {\"kind\": \"assets\", ...} "
                                       "or {\"kind\": \"asset\", ...})");
            return nullptr;
          }
          if (&other != &file && other.status == Status::Failed) {
            context.Error(pointer, "asset file " + ContentError::Quote(path) +
                                       " has errors (listed with that file), so it provides no assets");
            return nullptr;
          }
          std::vector<std::string> known;
          for (Item& item : other.items) {
            if (item.asset->name() == name) {
              // The other file is Ok now but may still fail when its own fields are written, so
              // the dependency is kept for the check after this loop. emplace keeps the first
              // pointer, which is the place the message will name.
              if (&other != &file) file.dependsOn.emplace(path, pointer);
              return item.asset.get();
            }
            known.push_back(item.asset->name());
          }
          context.Error(pointer, path + " has no asset named " + ContentError::Quote(name) +
                                     NameSuggestion::DidYouMean(name, known));
          return nullptr;
        });
    // Errors from direct and deferred writes both count against the file, so the comparison has to
    // wait until RunDeferred is done.
    std::size_t before = report.size();
    for (Item& item : file.items)
      if (item.fields)
        ValueReader(context).SetFields({item.asset.get(), nullptr}, item.type, *item.fields, item.pointer);
    context.RunDeferred();
    if (report.GrewSince(before)) file.status = Status::Failed;
  }

  // A file that refers to a failed file would hold references to assets that never load.
  for (bool changed = true; changed;) {
    changed = false;
    for (FileState& file : states) {
      if (file.status != Status::Ok) continue;
      for (const auto& [path, pointer] : file.dependsOn)
        if (states[byPath[path]].status == Status::Failed) {
          report.Add(file.path, pointer,
                     "refers to an asset of " + path +
                         ", which has errors, so this file contributes nothing either");
          file.status = Status::Failed;
          changed = true;
          break;
        }
    }
  }

  // Failed and Foreign files are returned too, without assets, so the caller can tell why a file
  // gives none. Moving a unique_ptr leaves the asset at its address, so references already written
  // to it still hold.
  std::vector<File> out;
  for (FileState& file : states) {
    File& result = out.emplace_back();
    result.path = file.path;
    result.status = file.status;
    if (file.status == Status::Ok)
      for (Item& item : file.items) result.assets.push_back(std::move(item.asset));
  }
  return out;
}

}  // namespace engine::content
