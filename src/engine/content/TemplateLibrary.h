#pragma once
// TemplateLibrary: template files, each loaded once per loader (the shared loader: once per
// process) into a node tree outside any world, and cached by path. Internal to the content
// loader; ContentLoader::LoadTemplate is the public way in.
//
//   { "kind": "template", "root": <node> }
//
// A template field ({"template": "templates/Hit.template.json"}) gets the cached tree; the game
// copies it with World::Instantiate. A template instance in a node list gets a fresh tree built
// from the same file, so references and callback wiring inside it point into the new tree.
// Templates may use other templates; a template that comes back to itself, directly or through
// others, is a cycle and an error. A template with errors is cached as failed: each file that
// uses it gets its errors and one more at the reference.
//
// Lifetime: trees live as long as the library (and whoever shares them). Threading: main thread.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/BuildContext.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentValue.h"

namespace engine {
class Node;
}

namespace engine::content {

class ContentLoader;

class TemplateLibrary {
 public:
  explicit TemplateLibrary(ContentLoader& loader) : m_loader(loader) {}
  ~TemplateLibrary();
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;

  // The cached tree for a template field written at pointer in from's file; null after reporting.
  std::shared_ptr<const Node> Tree(BuildContext& from, std::string_view written, const std::string& pointer);
  // A fresh tree for a template instance; null after reporting.
  std::unique_ptr<Node> Instance(BuildContext& from, std::string_view written, const std::string& pointer);
  // Loads a template by path (relative to the content root); the tree is null when it has errors.
  std::shared_ptr<const Node> Load(const std::string& path, std::vector<ContentError>& errors);
  // Forgets every cached template (tests, and tools that reload content).
  void Clear() { m_entries.clear(); }

 private:
  enum class State { Loading, Ready, Failed };
  struct Entry {
    State state = State::Loading;
    ContentValue document;
    std::shared_ptr<const Node> tree;
    std::vector<ContentError> errors;
  };

  // The entry for a template referenced from another file, loaded when needed; null after
  // reporting (bad path, missing file, cycle, errors in the template).
  Entry* Use(BuildContext& from, std::string_view written, const std::string& pointer, std::string& path);
  Entry& Ensure(const std::string& path);
  std::unique_ptr<Node> BuildTree(const std::string& path, const ContentValue& document,
                                  ContentReport& report);

  ContentLoader& m_loader;
  std::map<std::string, Entry> m_entries;  // by the file's full path, so a new content root starts afresh
  std::vector<std::string> m_loading;      // templates being built, outermost first
};

}  // namespace engine::content
