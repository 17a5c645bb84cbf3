/*
 * Sorts a parsed document by its top-level "kind" string, looked up in a small table. A document
 * that is not an object is Other without an error; an object whose kind is not in the table is
 * reported and comes back as Broken, so a caller need not report it again.
 */
#include "engine/content/ContentKind.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/NameSuggestion.h"

namespace engine::content {
namespace {

// A new kind needs its entry here, a larger array size and its name in kExpected, which the
// messages quote.
constexpr std::array<std::pair<std::string_view, ContentKind::Kind>, 4> kKinds = {{
    {"scene", ContentKind::Kind::Scene},
    {"template", ContentKind::Kind::Template},
    {"assets", ContentKind::Kind::Assets},
    {"asset", ContentKind::Kind::Asset},
}};

constexpr std::string_view kExpected = "one of \"scene\", \"template\", \"assets\" and \"asset\"";

}  // namespace

ContentKind::Kind ContentKind::Of(const ContentValue& document, const std::string& file,
                                  ContentReport& report) {
  if (!document.isObject()) return Kind::Other;
  const ContentValue* kind = document.Find("kind");
  if (!kind) {
    report.Add(file, "",
               "a content file needs \"kind\": " + std::string(kExpected) +
                   " (a file of another format holds no JSON object at its top)");
    return Kind::Broken;
  }
  if (!kind->isString()) {
    report.Add(file, "/kind",
               "expected \"kind\" to be " + std::string(kExpected) + ", found " + kind->Describe());
    return Kind::Broken;
  }
  if (kind->string().empty()) {
    report.Add(file, "/kind", "\"kind\" is empty; it must be " + std::string(kExpected));
    return Kind::Broken;
  }
  // Fills as the loop passes entries that do not match, so it holds all the names when the
  // suggestion below needs them.
  std::vector<std::string> names;
  for (const auto& [name, value] : kKinds) {
    if (kind->string() == name) return value;
    names.emplace_back(name);
  }
  report.Add(file, "/kind",
             "unknown kind " + ContentError::Quote(kind->string()) + " (expected " + std::string(kExpected) +
                 ")" + NameSuggestion::DidYouMean(kind->string(), names));
  return Kind::Broken;
}

}  // namespace engine::content
