/*
 * Collects errors, dropping repeats by their printed text and listing at most kMaxErrors.
 * TakeErrors turns the count of the rest into a closing line and empties the report.
 */
#include "engine/content/ContentReport.h"

namespace engine::content {

void ContentReport::Add(std::string file, std::string pointer, std::string message) {
  Add(ContentError{std::move(file), std::move(pointer), std::move(message)});
}

void ContentReport::Add(ContentError error) {
  // The text is remembered before the limit is checked, so a repeated error beyond the limit is
  // not counted twice.
  if (!m_seen.insert(error.ToString()).second) return;
  if (m_errors.size() >= kMaxErrors) {
    if (m_unlisted++ == 0) m_firstUnlistedFile = error.file;
    return;
  }
  m_errors.push_back(std::move(error));
}

std::vector<ContentError> ContentReport::TakeErrors() {
  std::vector<ContentError> out = std::move(m_errors);
  if (m_unlisted > 0)
    out.push_back(
        {m_firstUnlistedFile, "",
         std::to_string(m_unlisted) + " more errors not listed; fix the ones above and check again"});
  m_errors.clear();
  m_seen.clear();
  m_unlisted = 0;
  return out;
}

void ContentReport::Append(const std::vector<ContentError>& errors) {
  for (const ContentError& e : errors) Add(e);
}

}  // namespace engine::content
