#pragma once
// ContentError: one problem found in a content file, with where it is and what was expected.
//
//   scenes/Level.scene.json: at /nodes/0/components/1/type: unknown component type "GameManger"
//   (did you mean "GameManager"?)
//
// Text taken from a file (a key, a name, a path) is quoted through Quote(), and long keys in the
// pointer are cut when the error is printed, so a damaged or generated file cannot make one line
// of millions of characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::content {

struct ContentError {
  // Longest text from a file that a message quotes whole.
  static constexpr std::size_t kQuoteLimit = 80;

  // The file, relative to the content root with forward slashes ("scenes/Level.scene.json"); the
  // content directory itself for problems of no single file.
  std::string file;
  // JSON pointer to the offending value inside the file ("/nodes/0/name"); empty for the file as
  // a whole (unreadable, syntax error).
  std::string pointer;
  // What is wrong and what was expected, in words that tell the author how to fix it.
  std::string message;

  // "file: at /pointer: message", or "file: message" without a pointer. Pointer parts longer
  // than kQuoteLimit are cut ("...").
  std::string ToString() const;
  bool operator==(const ContentError&) const = default;

  // `text` in double quotes for a message: "GameManger". Beyond kQuoteLimit characters only the
  // beginning is quoted, with the whole length: "aaaa..." (10485760 characters).
  static std::string Quote(std::string_view text);
};

}  // namespace engine::content
