#include "engine/content/ContentError.h"

namespace engine::content {

std::string ContentError::ToString() const {
  std::string out = file.empty() ? std::string("(content)") : file;
  out += ": ";
  if (!pointer.empty()) out += "at " + pointer + ": ";
  return out + message;
}

}  // namespace engine::content
