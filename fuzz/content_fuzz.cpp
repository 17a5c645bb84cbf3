// Feeds arbitrary bytes to the content loader's front end as the text of a scene file: the parser
// (comments, nesting limit, repeated keys, syntax messages), then every value of the tree it
// returns through the checks the loader applies to outside input: the path rules for every string
// (any string may be written where a path is expected), whole-number and description of every
// value, name suggestions between the object keys, and the file's kind, which every error line
// quotes through the length cap. A crash, a sanitizer report, a parse that fails without saying
// why, or an object of no known kind that is not reported is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentKind.h"
#include "engine/content/ContentPath.h"
#include "engine/content/ContentReport.h"
#include "engine/content/ContentValue.h"
#include "engine/content/JsonPointer.h"
#include "engine/content/NameSuggestion.h"

namespace {

using engine::content::ContentPath;
using engine::content::ContentValue;

void Walk(const ContentValue& value, const std::string& pointer, std::size_t depth) {
  if (depth > engine::content::ContentDocument::kMaxDepth) std::abort();  // the parser's limit did not hold
  bool negative = false;
  std::uint64_t magnitude = 0;
  (void)value.WholeNumber(negative, magnitude);
  if (value.Describe().empty()) std::abort();
  if (value.isString()) {
    const std::string& text = value.string();
    std::string problem = ContentPath::Problem(text);
    // An accepted path never climbs out and is never absolute.
    if (problem.empty() && (text.front() == '/' || text.find("..") != std::string::npos)) {
      bool climbs = text == ".." || text.rfind("../", 0) == 0 || text.find("/../") != std::string::npos ||
                    (text.size() >= 3 && text.compare(text.size() - 3, 3, "/..") == 0);
      if (text.front() == '/' || climbs) std::abort();
    }
    if (problem.empty()) (void)ContentPath::FolderOf(text);
  }
  std::vector<std::string> keys;
  for (const auto& [key, member] : value.members()) {
    keys.push_back(key);
    Walk(member, engine::content::JsonPointer::Child(pointer, key), depth + 1);
  }
  for (const std::string& key : keys) (void)engine::content::NameSuggestion::DidYouMean(key, keys);
  for (std::size_t i = 0; i < value.items().size(); ++i)
    Walk(value.items()[i], engine::content::JsonPointer::Child(pointer, i), depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::content::ContentReport report;
  ContentValue tree;
  bool ok = engine::content::ContentDocument::Parse(text, "scenes/fuzz.scene.json", tree, report);
  if (!ok && report.empty()) std::abort();  // a failed parse must say why
  if (!ok) return 0;
  Walk(tree, "", 0);
  const std::size_t before = report.size();
  using Kind = engine::content::ContentKind::Kind;
  if (engine::content::ContentKind::Of(tree, "scenes/fuzz.scene.json", report) == Kind::Broken &&
      !report.GrewSince(before))
    std::abort();  // a file of no known kind must say so
  for (const auto& error : report.errors()) (void)error.ToString();
  return 0;
}
