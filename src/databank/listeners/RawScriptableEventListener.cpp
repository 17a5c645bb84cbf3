#include "databank/listeners/RawScriptableEventListener.h"

namespace ZelvoGames::Internal::DataBank {

RawScriptableEventListener::~RawScriptableEventListener() = default;

void RawScriptableEventListener::OnRaiseScriptableEvents(const AnyValue& value) {
  OnInvoked.Invoke(value);
}

void RawScriptableEventListener::OnEnabled() {
  if (BaseScriptableEvent* event = m_event.Get())
    m_relay->Subscribe(
        event->name(),
        ListenerRelay<AnyValue>::Handler::Bind<&RawScriptableEventListener::OnRaiseScriptableEvents>(this));
}

void RawScriptableEventListener::OnDisabled() {
  m_relay->Unsubscribe();
}

void RawScriptableEventListener::OnDestroyed() {
  m_relay->Unsubscribe();
}

void RawScriptableEventListener::RemapReferences(const engine::ObjectRemap& remap) {
  OnInvoked.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::DataBank
