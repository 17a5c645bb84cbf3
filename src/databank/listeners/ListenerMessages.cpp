#include "databank/listeners/ListenerMessages.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

std::string Describe(const engine::Component& listener) {
  std::string text(listener.TypeName());
  if (listener.attached()) text += " on node '" + listener.node().name() + "'";
  return text;
}

}  // namespace

void WarnEmptyListenerKey(const engine::Component& listener, std::string_view field) {
  engine::Log::Warning(Describe(listener) + ": " + std::string(field) +
                       " has no key, so it follows the key \"\", which nothing uses; set " +
                       std::string(field) + "'s key to the name of the value or event to follow");
}

void WarnMissingListenerSource(const engine::Component& listener, std::string_view field,
                               std::string_view consequence) {
  engine::Log::Warning(Describe(listener) + ": " + std::string(field) +
                       " is not set or its asset no longer exists, so " + std::string(consequence) +
                       "; point " + std::string(field) + " at the asset to follow");
}

}  // namespace ZelvoGames::Internal::DataBank
