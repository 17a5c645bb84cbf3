#pragma once
// ScriptableEventListener: follows an argument-less named event asset (ScriptableEvent<>) and runs
// OnInvoked at each raise of its name, while m_event still exists. While enabled it is subscribed
// to EventProvider<> under the asset's name; disabling and destroying unsubscribe.
//
// m_event must be set when the listener is enabled: otherwise it logs a warning naming the
// component and node, and stays silent until it is enabled again with an asset.
//
// Threading: main thread only.

#include <string_view>

#include "databank/assets/ScriptableEvent.h"
#include "databank/listeners/BankListener.h"
#include "engine/core/CallbackList.h"

namespace ZelvoGames::Internal::DataBank {

class ScriptableEventListener : public BankListener<> {
  SPINFORGE_COMPONENT_FULL(ScriptableEventListener, "ZelvoGames.Internal.DataBank.ScriptableEventListener")
  static constexpr std::string_view MenuName() { return "DataBank/EventListener/ScriptableEventListener"; }

  ~ScriptableEventListener() override;

  // Authored: the event asset to follow.
  engine::Handle<ScriptableEvent<>> m_event;
  // Authored: the callbacks to run at each raise.
  engine::CallbackList<> OnInvoked;

  void OnRaiseScriptableEvents();

  void OnEnabled() override;
  void RemapReferences(const engine::ObjectRemap& remap) override;

 private:
};

}  // namespace ZelvoGames::Internal::DataBank
