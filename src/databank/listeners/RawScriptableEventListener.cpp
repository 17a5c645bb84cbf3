/*
 * Connects a named event asset to an authored callback list: enabling subscribes the relay method,
 * which passes each untyped value on unchanged.
 */
#include "databank/listeners/RawScriptableEventListener.h"

namespace ZelvoGames::Internal::DataBank {

RawScriptableEventListener::~RawScriptableEventListener() = default;

void RawScriptableEventListener::OnRaiseScriptableEvents(const AnyValue& value) {
  OnInvoked.Invoke(value);
}

void RawScriptableEventListener::OnEnabled() {
  // The name is read here, so a different m_event takes effect only when OnEnabled runs again.
  if (BaseScriptableEvent* event = m_event.Get())
    SubscribeRelay<&RawScriptableEventListener::OnRaiseScriptableEvents>(event->name(), this);
}

void RawScriptableEventListener::RemapReferences(const engine::ObjectRemap& remap) {
  OnInvoked.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::DataBank
