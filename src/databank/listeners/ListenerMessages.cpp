/*
 * Words the warnings for listeners whose key or source asset is missing; both only log, so the
 * caller carries on afterwards.
 */
#include "databank/listeners/ListenerMessages.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

std::string Describe(const engine::Component& listener) {
  // An unattached listener has no node to name, so its type name stands alone.
  if (!listener.attached()) return std::string(listener.TypeName());
  return fmt::format("{} on node '{}'", listener.TypeName(), listener.node().name());
}

}  // namespace

void WarnEmptyListenerKey(const engine::Component& listener, std::string_view field) {
  engine::Log::Warning(
      "{}: {} has no key, so it follows the key \"\", which nothing uses; set {}'s key to the name of the "
      "value or event to follow",
      Describe(listener), field, field);
}

void WarnMissingListenerSource(const engine::Component& listener, std::string_view field,
                               std::string_view consequence) {
  // The consequence completes the clause after "so", hence callers pass a fragment without capital
  // or full stop: "it hears nothing" gives "so it hears nothing; point ...".
  engine::Log::Warning(
      "{}: {} is not set or its asset no longer exists, so {}; point {} at the asset to follow",
      Describe(listener), field, consequence, field);
}

}  // namespace ZelvoGames::Internal::DataBank
