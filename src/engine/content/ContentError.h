#pragma once
// ContentError: one problem found in a content file, with where it is and what was expected.
//
//   scenes/Level.scene.json: at /nodes/0/components/1/type: unknown component type "GameManger"
//   (did you mean "GameManager"?)

#include <string>

namespace engine::content {

struct ContentError {
  // The file, relative to the content root with forward slashes ("scenes/Level.scene.json"); the
  // content directory itself for problems of no single file.
  std::string file;
  // JSON pointer to the offending value inside the file ("/nodes/0/name"); empty for the file as
  // a whole (unreadable, syntax error).
  std::string pointer;
  // What is wrong and what was expected, in words that tell the author how to fix it.
  std::string message;

  // "file: at /pointer: message", or "file: message" without a pointer.
  std::string ToString() const;
  bool operator==(const ContentError&) const = default;
};

}  // namespace engine::content
