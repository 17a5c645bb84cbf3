#include "databank/listeners/EventListener.h"

#include "databank/listeners/ListenerMessages.h"

namespace ZelvoGames::Internal::DataBank {

EventListener::~EventListener() = default;

void EventListener::Invoke() {
  eventName.Invoke();
}

void EventListener::OnEnabled() {
  if (eventName.eventKey.empty()) WarnEmptyListenerKey(*this, "eventName");
  m_relay->Subscribe(eventName.Key(), ListenerRelay<>::Handler::Bind<&EventListener::Relay>(this));
}

void EventListener::OnDisabled() {
  m_relay->Unsubscribe();
}

void EventListener::OnDestroyed() {
  m_relay->Unsubscribe();
}

void EventListener::RemapReferences(const engine::ObjectRemap& remap) {
  OnInvoked.RemapReferences(remap);
}

void EventListener::Relay() {
  OnInvoked.Invoke();
}

}  // namespace ZelvoGames::Internal::DataBank
