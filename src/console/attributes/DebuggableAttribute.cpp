/*
 * A marker's group list is taken by value and moved in, replacing the former list as a whole.
 */
#include "console/attributes/DebuggableAttribute.h"

#include <utility>

namespace ZelvoGames::ZelvoConsole::Core::Attributes {

DebuggableAttribute::DebuggableAttribute(std::vector<std::string> groups) : m_groups(std::move(groups)) {}

void DebuggableAttribute::SetGroups(std::vector<std::string> groups) {
  m_groups = std::move(groups);
}

}  // namespace ZelvoGames::ZelvoConsole::Core::Attributes
