#pragma once
// NameSuggestion: the "did you mean" part of content messages, for names an author mistyped.

#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

class NameSuggestion {
 public:
  NameSuggestion() = delete;
  // " (did you mean \"GameManager\"?)" for the candidate closest to written when it is close
  // enough (a few edits, or the same name in other letter case); empty otherwise.
  static std::string DidYouMean(std::string_view written, const std::vector<std::string>& candidates);
};

}  // namespace engine::content
