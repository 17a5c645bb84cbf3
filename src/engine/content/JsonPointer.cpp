/*
 * Appends one step to a pointer, escaping a key one character at a time, so the key "a/b~c" under
 * "/nodes" gives "/nodes/a~1b~0c".
 */
#include "engine/content/JsonPointer.h"

namespace engine::content {

std::string JsonPointer::Child(const std::string& parent, std::string_view key) {
  std::string out = parent + "/";
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string JsonPointer::Child(const std::string& parent, std::size_t index) {
  return parent + "/" + std::to_string(index);
}

}  // namespace engine::content
