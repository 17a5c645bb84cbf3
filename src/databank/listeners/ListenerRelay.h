#pragma once
// ListenerRelay<Args...>: the one registration a listener component keeps with the bank, for one of
// its relay operations. The provider holds a delegate whose target is this relay's small heap cell
// (one cell per listener and relay, so its identity is the pair (listener, relay)); registering it
// again leaves one entry, and unsubscribing builds the equal delegate and removes it.
//
// Why a cell and not the listener's own address: a raise walks a copy of the handler set, so a
// listener destroyed by an earlier handler of the same raise is still in that copy. The cell
// outlives the raise (see RaiseScope) and forgets its listener when the listener dies, so a
// destroyed listener is never called.
//
// The key a relay was registered under is remembered: unsubscribing removes exactly that
// registration, even when the listener's key was edited or its source asset renamed or destroyed
// in the meantime (looking the key up again would miss it and leave a stale entry behind).
//
//   m_relay->Subscribe(dataName.Key(), Handler::Bind<&IntListener::Relay>(this),
//                      &DataProvider<int>::RegisterOnValueChange,
//                      &DataProvider<int>::UnregisterOnValueChange);
//   m_relay->Unsubscribe();   // on disable and destroy; destroying the relay does it too
//
// Lifetime: a member of the listener (inside engine::NotCopied, so a copy starts unsubscribed).
// Threading: main thread only.

#include <memory>
#include <optional>

#include "databank/core/EventProvider.h"
#include "databank/core/Key.h"
#include "databank/core/RaiseScope.h"
#include "engine/core/Delegate.h"

namespace ZelvoGames::Internal::DataBank {

template <class... Args>
class ListenerRelay {
 public:
  using Handler = engine::Delegate<const Args&...>;
  using RegisterFn = void (*)(KeyView, Handler);

  ListenerRelay() = default;
  ListenerRelay(const ListenerRelay&) = delete;
  ListenerRelay& operator=(const ListenerRelay&) = delete;
  ~ListenerRelay() {
    Unsubscribe();
    if (m_cell) {
      m_cell->target = Handler();
      RaiseScope::Dispose(std::move(m_cell));
    }
  }

  // Registers the relay to target under key (replacing a registration under another key). The
  // defaults are the event channel of the relay's kind, which is also the value-change channel.
  void Subscribe(KeyView key, Handler target, RegisterFn registerFn = &EventProvider<Args...>::RegisterEvent,
                 RegisterFn unregisterFn = &EventProvider<Args...>::UnregisterEvent) {
    if (m_key && !(KeyView(*m_key) == key)) Unsubscribe();
    if (!m_cell) m_cell = std::make_unique<Cell>();
    m_cell->target = target;
    m_key.emplace(key);
    m_unregister = unregisterFn;
    registerFn(key, Registered());
  }

  // Removes the registration made by Subscribe; does nothing when there is none.
  void Unsubscribe() {
    if (!m_key) return;
    Key key = std::move(*m_key);
    m_key.reset();
    m_unregister(key, Registered());
  }

  bool subscribed() const { return m_key.has_value(); }
  // The key of the current registration; null when unsubscribed.
  const DataBank::Key* key() const { return m_key ? &*m_key : nullptr; }

 private:
  class Cell final : public RaiseScope::Deferred {
   public:
    void Call(const Args&... args) {
      if (target) target(args...);
    }
    Handler target;
  };

  Handler Registered() const { return Handler::template Bind<&Cell::Call>(m_cell.get()); }

  std::unique_ptr<Cell> m_cell;
  std::optional<DataBank::Key> m_key;
  RegisterFn m_unregister = nullptr;
};

}  // namespace ZelvoGames::Internal::DataBank
