#include "databank/listeners/ScriptableEventListener.h"

#include "databank/listeners/ListenerMessages.h"

namespace ZelvoGames::Internal::DataBank {

ScriptableEventListener::~ScriptableEventListener() = default;

void ScriptableEventListener::OnRaiseScriptableEvents() {
  // The name stays registered after its asset is gone (another asset or handle may still raise
  // it), but a listener of a destroyed asset stays quiet.
  if (m_event.Get()) OnInvoked.Invoke();
}

void ScriptableEventListener::OnEnabled() {
  ScriptableEvent<>* event = m_event.Get();
  if (!event) {
    WarnMissingListenerSource(*this, "m_event", "OnInvoked will never run");
    return;
  }
  SubscribeRelay<&ScriptableEventListener::OnRaiseScriptableEvents>(event->name(), this);
}

void ScriptableEventListener::RemapReferences(const engine::ObjectRemap& remap) {
  OnInvoked.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::DataBank
