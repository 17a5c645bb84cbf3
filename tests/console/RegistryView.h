#pragma once
// Read-only views of the debug registry for assertions.

#include <string>
#include <vector>

#include "console/DebugConsole.h"

namespace console_test {

// Member names of a group in registry order; empty when the group does not exist.
inline std::vector<std::string> MemberNames(const std::string& group) {
  std::vector<std::string> names;
  if (const auto* members = ZelvoGames::ZelvoConsole::DebugConsole::DebugGroups().Find(group))
    for (const auto& [name, meta] : *members) names.push_back(name);
  return names;
}

inline const ZelvoGames::ZelvoConsole::PropertyMeta* FindEntry(const std::string& group,
                                                               const std::string& name) {
  const auto* members = ZelvoGames::ZelvoConsole::DebugConsole::DebugGroups().Find(group);
  return members ? members->Find(name) : nullptr;
}

// The registry's groups that appear in wanted, in registry order.
inline std::vector<std::string> GroupsAmong(const std::vector<std::string>& wanted) {
  std::vector<std::string> out;
  for (const auto& [group, members] : ZelvoGames::ZelvoConsole::DebugConsole::DebugGroups())
    for (const std::string& w : wanted)
      if (group == w) out.push_back(group);
  return out;
}

}  // namespace console_test
