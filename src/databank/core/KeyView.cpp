#include "databank/core/KeyView.h"

#include <cstdio>

#include "engine/core/Object.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

// Keys come from authored files and user code; quoting and escaping keeps a key with stray spaces,
// quotes or line breaks readable and unambiguous in an error message.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned char>(c));
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace

KeyView KeyView::ForObject(const engine::Object& object) noexcept {
  return FromObjectId(object.InstanceId(), object.name());
}

std::string KeyView::ToString() const {
  std::string out;
  if (IsText()) {
    AppendQuoted(out, m_text);
    return out;
  }
  out = "object ";
  AppendQuoted(out, m_text);
  out += " (instance " + std::to_string(m_objectId) + ")";
  return out;
}

}  // namespace ZelvoGames::Internal::DataBank
