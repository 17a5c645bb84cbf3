#include "engine/content/ContentError.h"

namespace engine::content {
namespace {

// The first `limit` bytes of text, moved back so that no UTF-8 sequence is cut in two.
std::string_view Beginning(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string ContentError::Quote(std::string_view text) {
  if (text.size() <= kQuoteLimit) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(Beginning(text, kQuoteLimit)) + "...\" (" + std::to_string(text.size()) +
         " characters)";
}

std::string ContentError::ToString() const {
  std::string out = file.empty() ? std::string("(content)") : file;
  out += ": ";
  if (!pointer.empty()) {
    out += "at ";
    // Each "/part" on its own: an index or a short key stays as written.
    for (std::size_t start = 0; start < pointer.size();) {
      std::size_t end = pointer.find('/', start + 1);
      if (end == std::string::npos) end = pointer.size();
      std::string_view part = std::string_view(pointer).substr(start, end - start);
      out += Beginning(part, kQuoteLimit + 1);
      if (part.size() > kQuoteLimit + 1) out += "...";
      start = end;
    }
    out += ": ";
  }
  return out + message;
}

}  // namespace engine::content
