/*
 * Keeps a file's node ids and runs its postponed work.
 */
#include "engine/content/BuildContext.h"
#include "engine/content/ContentError.h"

namespace engine::content {

void BuildContext::AddId(const std::string& id, Node& node, const std::string& pointer) {
  // emplace leaves an existing entry alone, so after a duplicate FindId still gives the first
  // node.
  auto [it, added] = m_ids.emplace(id, IdEntry{&node, pointer});
  if (!added)
    Error(pointer, "duplicate id " + ContentError::Quote(id) + " (first used at " + it->second.pointer +
                       "); ids must be unique within a file");
}

Node* BuildContext::FindId(const std::string& id) const {
  auto it = m_ids.find(id);
  return it == m_ids.end() ? nullptr : it->second.node;
}

std::vector<std::string> BuildContext::Ids() const {
  std::vector<std::string> out;
  for (const auto& [id, entry] : m_ids) out.push_back(id);
  return out;
}

void BuildContext::RunDeferred() {
  // Work may defer more work (a record inside a list); take the list in rounds.
  while (!m_deferred.empty()) {
    // The list is moved out first because running work may append to m_deferred, which would
    // invalidate the iteration. Work added this way runs after the current round.
    auto work = std::move(m_deferred);
    m_deferred.clear();
    for (auto& w : work) w();
  }
}

}  // namespace engine::content
