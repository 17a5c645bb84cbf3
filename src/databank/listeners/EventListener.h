#pragma once
// EventListener: the component with which scenes wire the game's argument-less named events
// ("OnPlayerWin", "OnEnemyKilled", ...) to handlers. While enabled, every raise of eventName's key
// in EventProvider<> runs the callbacks of OnInvoked, in wiring order. It never fires on being
// enabled; disabling and destroying unsubscribe; re-enabling subscribes again, still once.
//
//   auto& win = node.AddComponent<EventListener>();
//   win.eventName.eventKey = "OnPlayerWin";
//   win.OnInvoked.Add(gameManager, [&gm = gameManager] { gm.OnLevelWin(); }, "GameManager.OnLevelWin");
//
// Threading: main thread only; callbacks run inside the raise.

#include <string_view>

#include "databank/accessors/EventAccessor.h"
#include "databank/listeners/BankListener.h"
#include "engine/core/CallbackList.h"

namespace ZelvoGames::Internal::DataBank {

class EventListener : public BankListener<> {
  SPINFORGE_COMPONENT_FULL(EventListener, "ZelvoGames.Internal.DataBank.EventListener")
  static constexpr std::string_view MenuName() { return "DataBank/EventListener/EventListener"; }

  ~EventListener() override;

  // Authored: carries the event's text name, eventKey.
  EventAccessor<> eventName;
  // Authored: the callbacks to run at each raise.
  engine::CallbackList<> OnInvoked;

  // Raises the event: every listener of the name runs, this one included. Public so that callback
  // lists of other objects (a button, another listener) can raise it.
  void Invoke();

  void OnEnabled() override;
  void RemapReferences(const engine::ObjectRemap& remap) override;

 private:
  void Relay();
};

}  // namespace ZelvoGames::Internal::DataBank
