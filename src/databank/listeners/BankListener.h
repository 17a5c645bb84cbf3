#pragma once
// BankListener<Args...>: the base of the data bank's listener components. It keeps the one
// registration a listener holds with the bank: one of its operations (the relay) under one key, in
// the channel of kind Args (EventProvider<Args...>, which for one argument is also the value-change
// channel of DataProvider<T> under the same key). The registration's identity is the pair
// (listener, relay), so registering again leaves one entry and unregistering removes exactly it.
//
// Disabling and destroying the listener remove the registration. A listener destroyed during a
// raise, even by an earlier handler of that raise, is therefore never called again (the bank's
// dispatch rule, see HandlerSet).
//
// The key is remembered: unsubscribing removes exactly that registration, even when the listener's
// key was edited or its source asset renamed or destroyed in the meantime (looking the key up again
// would miss it and leave a stale entry behind).
//
//   void OnEnabled() override { SubscribeRelay<&IntListener::Relay>(dataName.Key(), this); }
//
// Lifetime: a copy (Instantiate) starts unsubscribed; it subscribes when it is enabled. Threading:
// main thread only.

#include <optional>

#include "databank/core/EventProvider.h"
#include "databank/core/Key.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

namespace ZelvoGames::Internal::DataBank {

template <class... Args>
class BankListener : public engine::Component {
 public:
  ~BankListener() override { UnsubscribeRelay(); }

  void OnDisabled() override { UnsubscribeRelay(); }
  void OnDestroyed() override { UnsubscribeRelay(); }

  // Whether the listener is subscribed now (for tools and tests).
  bool subscribed() const { return m_key.has_value(); }
  // The key of the current registration; null when unsubscribed.
  const DataBank::Key* subscribedKey() const { return m_key ? &*m_key : nullptr; }

 protected:
  BankListener() = default;
  BankListener(const BankListener& other) : engine::Component(other) {}

  // Registers Relay, an operation of self (this listener), under key, replacing a registration
  // under another key.
  template <auto Relay, class Self>
  void SubscribeRelay(KeyView key, Self* self) {
    if (m_key && !(KeyView(*m_key) == key)) UnsubscribeRelay();
    m_relay = Handler::template Bind<Relay>(self);
    m_key.emplace(key);
    EventProvider<Args...>::RegisterEvent(key, m_relay);
  }

  // Removes the registration made by SubscribeRelay; does nothing when there is none.
  void UnsubscribeRelay() {
    if (!m_key) return;
    const DataBank::Key key = std::move(*m_key);
    m_key.reset();
    EventProvider<Args...>::UnregisterEvent(key, m_relay);
  }

 private:
  using Handler = engine::Delegate<const Args&...>;

  std::optional<DataBank::Key> m_key;
  Handler m_relay;
};

}  // namespace ZelvoGames::Internal::DataBank
