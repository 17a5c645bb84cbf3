/*
 * Hands raw handlers to the provider under name() and keeps none in the asset, which is why these
 * methods can be const.
 */
#include "databank/assets/BaseScriptableEvent.h"

#include "databank/core/EventProvider.h"

namespace ZelvoGames::Internal::DataBank {

BaseScriptableEvent::~BaseScriptableEvent() = default;

void BaseScriptableEvent::AddOnRawInvoked(RawHandler handler) const {
  EventProvider<AnyValue>::RegisterEvent(name(), handler);
}

void BaseScriptableEvent::RemoveOnRawInvoked(RawHandler handler) const {
  // name() must still give the text used when adding, since it selects the event to remove from.
  EventProvider<AnyValue>::UnregisterEvent(name(), handler);
}

engine::Subscription BaseScriptableEvent::ListenRaw(std::function<void(const AnyValue&)> function) const {
  return EventProvider<AnyValue>::Listen(name(), std::move(function));
}

}  // namespace ZelvoGames::Internal::DataBank
