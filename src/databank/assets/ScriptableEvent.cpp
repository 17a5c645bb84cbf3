/*
 * Connects the argument-less event asset to EventProvider<>, with the asset's current name as the
 * link between raising and listening.
 */
#include "databank/assets/ScriptableEvent.h"

namespace ZelvoGames::Internal::DataBank {

ScriptableEvent<>::ScriptableEvent(std::string name) : BaseScriptableEvent(std::move(name)) {}

ScriptableEvent<>::~ScriptableEvent() = default;

void ScriptableEvent<>::AddOnInvoked(Handler handler) {
  EventProvider<>::RegisterEvent(name(), handler);
}

// The name is read again here, so remove a handler before renaming the asset.
void ScriptableEvent<>::RemoveOnInvoked(Handler handler) {
  EventProvider<>::UnregisterEvent(name(), handler);
}

void ScriptableEvent<>::Invoke() {
  EventProvider<>::Invoke(name());
}

engine::Subscription ScriptableEvent<>::Listen(std::function<void()> function) const {
  return EventProvider<>::Listen(name(), std::move(function));
}

}  // namespace ZelvoGames::Internal::DataBank
