#pragma once
// ContentReport: the errors collected while one load or check runs. Loading goes on after an
// error so that one run lists every problem of a file; whoever builds decides from the report
// whether anything may run. An error already in the report is not added twice (a template's
// errors reach a scene through every reference to it, but are listed once). After kMaxErrors
// the report says how many more there were instead of listing them: a generated or damaged file
// can hold millions of faults, and the first thousand tell the author what to fix.
//
// Threading: one report per load; not shared between threads.

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/content/ContentError.h"

namespace engine::content {

class ContentReport {
 public:
  static constexpr std::size_t kMaxErrors = 1000;

  void Add(std::string file, std::string pointer, std::string message);
  void Add(ContentError error);
  void Append(const std::vector<ContentError>& errors);

  const std::vector<ContentError>& errors() const { return m_errors; }
  // The errors, with a last line counting those beyond kMaxErrors.
  std::vector<ContentError> TakeErrors();
  // Every error counts, listed or not.
  std::size_t size() const { return m_errors.size() + m_unlisted; }
  bool empty() const { return size() == 0; }
  // Errors added since a count taken earlier with size(): did this step find anything?
  bool GrewSince(std::size_t count) const { return size() > count; }

 private:
  std::vector<ContentError> m_errors;
  std::unordered_set<std::string> m_seen;
  std::size_t m_unlisted = 0;
  std::string m_firstUnlistedFile;
};

}  // namespace engine::content
