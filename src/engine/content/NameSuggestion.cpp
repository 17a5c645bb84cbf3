#include "engine/content/NameSuggestion.h"

#include <algorithm>
#include <cctype>

namespace engine::content {
namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edit distance ignoring letter case, capped: names in messages are short and the loop is
// quadratic, so long inputs (a damaged file) are not compared at all.
std::size_t Distance(std::string_view a, std::string_view b) {
  if (a.size() > 64 || b.size() > 64) return SIZE_MAX;
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string NameSuggestion::DidYouMean(std::string_view written, const std::vector<std::string>& candidates) {
  const std::string* best = nullptr;
  std::size_t bestDistance = SIZE_MAX;
  for (const std::string& c : candidates) {
    if (c == written) continue;
    std::size_t d = Distance(written, c);
    if (d < bestDistance) {
      bestDistance = d;
      best = &c;
    }
  }
  std::size_t allowed = std::max<std::size_t>(1, std::min(written.size(), best ? best->size() : 0) / 3);
  if (!best || bestDistance > allowed) return {};
  return " (did you mean \"" + *best + "\"?)";
}

}  // namespace engine::content
