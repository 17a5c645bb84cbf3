#pragma once
// BuildContext: the state of building one content file: which file it is, where its errors go,
// the ids of its nodes, and the field writes waiting for the second pass. Internal to the content
// loader.
//
// Building is two passes. The first makes every node and component of the file (so that any of
// them can be referred to); the second writes fields, references and callback wiring in file
// order (RunDeferred). Ids belong to one file: a template's ids are not visible to the scene that
// uses it.
//
// Lifetime: one per file being built, on the stack of whoever builds it. Threading: main thread.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentReport.h"

namespace engine {
class Asset;
class Node;
}  // namespace engine

namespace engine::content {

class ContentLoader;

class BuildContext {
 public:
  enum class FileKind { Scene, Template, Assets };
  // Looks up an asset of the folder being read, before that folder is done (asset files only).
  using LocalAssets =
      std::function<Asset*(const std::string& file, const std::string& name, const std::string& pointer)>;

  BuildContext(ContentLoader& loader, ContentReport& report, std::string file, FileKind kind)
      : m_loader(loader), m_report(report), m_file(std::move(file)), m_kind(kind) {}
  BuildContext(const BuildContext&) = delete;
  BuildContext& operator=(const BuildContext&) = delete;

  ContentLoader& loader() const { return m_loader; }
  ContentReport& report() const { return m_report; }
  const std::string& file() const { return m_file; }
  FileKind kind() const { return m_kind; }
  void Error(const std::string& pointer, std::string message) {
    m_report.Add(m_file, pointer, std::move(message));
  }

  // Ids of this file's nodes. AddId reports a repeated id (naming where it was first used).
  void AddId(const std::string& id, Node& node, const std::string& pointer);
  Node* FindId(const std::string& id) const;
  std::vector<std::string> Ids() const;

  // Work for the second pass, run in the order it was deferred.
  void Defer(std::function<void()> work) { m_deferred.push_back(std::move(work)); }
  void RunDeferred();

  // The folder an asset file is read with, and how its not-yet-finished assets are found.
  void SetLocalAssets(std::string folder, LocalAssets lookup) {
    m_localFolder = std::move(folder);
    m_localAssets = std::move(lookup);
  }
  const std::string& localFolder() const { return m_localFolder; }
  const LocalAssets& localAssets() const { return m_localAssets; }

 private:
  struct IdEntry {
    Node* node;
    std::string pointer;
  };
  ContentLoader& m_loader;
  ContentReport& m_report;
  std::string m_file;
  FileKind m_kind;
  std::map<std::string, IdEntry, std::less<>> m_ids;
  std::vector<std::function<void()>> m_deferred;
  std::string m_localFolder;
  LocalAssets m_localAssets;
};

}  // namespace engine::content
