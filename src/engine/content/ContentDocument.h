#pragma once
// ContentDocument: reads the text of a content file (JSON, with // and /* */ comments allowed)
// into a ContentValue tree.
//
// Limits: values nest at most kMaxDepth deep (deeper files are refused with a message rather
// than risking the loaders' recursion). A key written twice in one object is an error: JSON
// parsers usually keep one of the two silently, and the other would be lost.
//
// Threading: no shared state; any thread.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/ContentReport.h"
#include "engine/content/ContentValue.h"

namespace engine::content {

class ContentDocument {
 public:
  static constexpr std::size_t kMaxDepth = 200;

  ContentDocument() = delete;

  // Parses text, reporting problems under the name file (relative to the content root). A syntax
  // error ends the parse, is reported with its line and column, and gives false. Other problems
  // (a repeated key) are reported while the tree still comes back (true), so that the rest of
  // the file can be checked too: whether the file is clean is the report's to say.
  static bool Parse(std::string_view text, const std::string& file, ContentValue& out, ContentReport& report);

  // Reads a whole file as text. False (and a message naming file) when it cannot be read.
  static bool ReadFile(const std::filesystem::path& path, const std::string& file, std::string& text,
                       ContentReport& report);
};

}  // namespace engine::content
