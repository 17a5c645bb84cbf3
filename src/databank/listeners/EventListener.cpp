/*
 * Connects a named event to its wired callbacks: enabling registers Relay with the bank, and a
 * raise reaches OnInvoked through it.
 */
#include "databank/listeners/EventListener.h"

#include "databank/listeners/ListenerMessages.h"

namespace ZelvoGames::Internal::DataBank {

EventListener::~EventListener() = default;

void EventListener::Invoke() {
  eventName.Invoke();
}

void EventListener::OnEnabled() {
  if (eventName.eventKey.empty()) WarnEmptyListenerKey(*this, "eventName");
  // The subscription keeps the key read here until the next enable, while Invoke uses whatever key
  // eventName holds when called.
  SubscribeRelay<&EventListener::Relay>(eventName.Key(), this);
}

void EventListener::RemapReferences(const engine::ObjectRemap& remap) {
  OnInvoked.RemapReferences(remap);
}

void EventListener::Relay() {
  OnInvoked.Invoke();
}

}  // namespace ZelvoGames::Internal::DataBank
