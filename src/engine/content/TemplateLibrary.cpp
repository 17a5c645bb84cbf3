/*
 * Loads template files into detached node trees and keeps the outcome, good or bad, for later
 * uses. References from other files go through Use, which checks the path, refuses cycles and asks
 * Ensure for the entry; Load comes from outside any file and calls Ensure directly. Ensure reads,
 * parses and builds on the first request, and building can lead back into Use for nested
 * templates. m_loading holds the chain of builds in progress that makes a cycle visible.
 */
#include "engine/content/TemplateLibrary.h"

#include <algorithm>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonPointer.h"
#include "engine/content/NodeTreeBuilder.h"
#include "engine/core/Node.h"

namespace engine::content {

TemplateLibrary::~TemplateLibrary() = default;

// Returns the cached entry whatever its state, so a failed template is not read again until Clear
// is called. Callers must look at state or errors before using the tree.
TemplateLibrary::Entry& TemplateLibrary::Ensure(const std::string& path) {
  const std::string key = (m_loader.root() / path).generic_string();
  auto found = m_entries.find(key);
  if (found != m_entries.end()) return found->second;
  // The entry is inserted before the build, and nested templates may add more entries meanwhile.
  // The reference stays valid because std::map does not move its elements on insertion.
  Entry& entry = m_entries[key];
  ContentReport report;
  // Pushed before the build so that a nested reference to this path is recognized in Use, and
  // popped after it on success and failure alike.
  m_loading.push_back(path);
  std::string text;
  if (ContentDocument::ReadFile(m_loader.root() / path, path, text, report) &&
      ContentDocument::Parse(text, path, entry.document, report)) {
    std::unique_ptr<Node> tree = BuildTree(path, entry.document, report);
    // A build with errors may still return a tree with gaps; it is dropped here, so a cached tree
    // comes only from an error-free build.
    if (report.empty()) entry.tree = std::shared_ptr<const Node>(std::move(tree));
  }
  m_loading.pop_back();
  entry.errors = report.TakeErrors();
  entry.state = entry.errors.empty() ? State::Ready : State::Failed;
  return entry;
}

std::unique_ptr<Node> TemplateLibrary::BuildTree(const std::string& path, const ContentValue& document,
                                                 ContentReport& report) {
  BuildContext context(m_loader, report, path, BuildContext::FileKind::Template);
  if (!document.isObject()) {
    context.Error("", "expected a template file ({\"kind\": \"template\", \"root\": {...}}), found " +
                          document.Describe());
    return nullptr;
  }
  for (const auto& [key, value] : document.members())
    if (key != "kind" && key != "root")
      context.Error(JsonPointer::Child("", key), "unknown template file key " + ContentError::Quote(key) +
                                                     " (expected \"kind\" and \"root\")");
  const ContentValue* kind = document.Find("kind");
  if (!kind || !kind->isString() || kind->string() != "template")
    context.Error(kind ? "/kind" : "", "expected \"kind\": \"template\" in a template file" +
                                           (kind ? ", found " + kind->Describe() : std::string()));
  const ContentValue* root = document.Find("root");
  if (!root) {
    context.Error("", "a template file needs \"root\": the template's root node");
    return nullptr;
  }
  // The first pass creates the nodes, the second writes their fields. In this order a reference
  // can name a node that stands later in the file.
  std::unique_ptr<Node> tree = NodeTreeBuilder(context).Build(*root, "/root");
  context.RunDeferred();
  return tree;
}

TemplateLibrary::Entry* TemplateLibrary::Use(BuildContext& from, std::string_view written,
                                             const std::string& pointer, std::string& path) {
  std::optional<std::string> checked = m_loader.CheckReference(from, written, pointer, "template file");
  if (!checked) return nullptr;
  path = *checked;
  // This test must come before Ensure: for a template still being built, Ensure would find the
  // entry in state Loading and hand it back without a tree.
  if (std::find(m_loading.begin(), m_loading.end(), path) != m_loading.end()) {
    std::string chain;
    auto first = std::find(m_loading.begin(), m_loading.end(), path);
    // The chain starts at the first use of the repeated path, not at the outermost template. With
    // A, B and C loading and C naming B, the message reads "B -> C -> B".
    for (auto it = first; it != m_loading.end(); ++it) chain += *it + " -> ";
    from.Error(pointer, "template cycle: " + chain + path +
                            " (a template cannot contain itself, directly or "
                            "through other templates)");
    return nullptr;
  }
  Entry& entry = Ensure(path);
  if (entry.state == State::Failed) {
    // These errors land in the using file's report, so when that file is a template too, it fails
    // in turn and the failure travels outwards.
    from.report().Append(entry.errors);
    from.Error(pointer, "template " + ContentError::Quote(path) +
                            " has errors (listed with its file), so it cannot be used");
    return nullptr;
  }
  return &entry;
}

std::shared_ptr<const Node> TemplateLibrary::Tree(BuildContext& from, std::string_view written,
                                                  const std::string& pointer) {
  std::string path;
  Entry* entry = Use(from, written, pointer, path);
  return entry ? entry->tree : nullptr;
}

std::unique_ptr<Node> TemplateLibrary::Instance(BuildContext& from, std::string_view written,
                                                const std::string& pointer) {
  std::string path;
  Entry* entry = Use(from, written, pointer, path);
  if (!entry) return nullptr;
  // A copy of the cached tree: its wiring follows the copy (persistent calls are targeted and
  // components remap their handles), and copying is far cheaper than building again.
  return entry->tree->CloneTree();
}

// There is no referencing file here, so the context exists only to let CheckReference report a bad
// path. The caller's errors are replaced, not added to, and are empty after a successful load.
std::shared_ptr<const Node> TemplateLibrary::Load(const std::string& path,
                                                  std::vector<ContentError>& errors) {
  ContentReport report;
  BuildContext context(m_loader, report, path, BuildContext::FileKind::Template);
  std::shared_ptr<const Node> tree;
  if (std::optional<std::string> checked = m_loader.CheckReference(context, path, "", "template file")) {
    Entry& entry = Ensure(*checked);
    report.Append(entry.errors);
    tree = entry.tree;
  }
  errors = report.TakeErrors();
  return tree;
}

}  // namespace engine::content
