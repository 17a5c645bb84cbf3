/*
 * Supplies the type descriptor of actions and hashes an entry by its name alone.
 */
#include "console/PropertyMeta.h"

namespace ZelvoGames::ZelvoConsole {

rttr::type PropertyMeta::ActionType() {
  return rttr::type::get<std::function<void()>>();
}

std::size_t PropertyMeta::Hash() const noexcept {
  return std::hash<std::string>{}(propertyName);
}

}  // namespace ZelvoGames::ZelvoConsole
