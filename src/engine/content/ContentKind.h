#pragma once
// ContentKind: what a content file is, as its "kind" says. The content check and the resource
// folders sort files by it, and both report a kind that is missing, empty, not a string or
// misspelt the same way (file and /kind), so such a file never goes unread in silence.
//
//   { "kind": "scene", ... }   { "kind": "template", ... }   { "kind": "assets", ... }
//
// A file whose top level is not an object is another loader's format (an array of old records)
// and left alone. Threading: no shared state; any thread.

#include <string>

#include "engine/content/ContentReport.h"
#include "engine/content/ContentValue.h"

namespace engine::content {

class ContentKind {
 public:
  enum class Kind {
    Scene,
    Template,
    Asset,   // one asset: { "kind": "asset", "type", "name", "fields" }
    Assets,  // { "kind": "assets", "assets": [...] }
    Other,   // not an object: another loader's format
    Broken,  // an object with no kind this loader knows; reported
  };

  ContentKind() = delete;

  // The kind of a parsed document, reporting under `file` (relative to the content root) why an
  // object has none.
  static Kind Of(const ContentValue& document, const std::string& file, ContentReport& report);
};

}  // namespace engine::content
