#pragma once
// RawScriptableEventListener: follows any named event asset without knowing its kind. When enabled,
// and only if m_event is set and still exists, it subscribes OnRaiseScriptableEvents to the
// asset's OnRawInvoked (EventProvider<AnyValue> under the asset's name) and relays each value into
// OnInvoked. It hears what typed assets of that name send, not what key handles send. Disabling and
// destroying remove the registration, even when the asset has gone in the meantime.
//
// Threading: main thread only.

#include <string_view>

#include "databank/assets/BaseScriptableEvent.h"
#include "databank/core/AnyValue.h"
#include "databank/listeners/BankListener.h"
#include "engine/core/CallbackList.h"

namespace ZelvoGames::Internal::DataBank {

class RawScriptableEventListener : public BankListener<AnyValue> {
  SPINFORGE_COMPONENT_FULL(RawScriptableEventListener,
                           "ZelvoGames.Internal.DataBank.RawScriptableEventListener")
  static constexpr std::string_view MenuName() { return "DataBank/EventListener/RawScriptableEventListener"; }

  ~RawScriptableEventListener() override;

  // Authored: the event asset to follow, of any kind.
  engine::Handle<BaseScriptableEvent> m_event;
  // Authored: called with each value sent.
  engine::CallbackList<AnyValue> OnInvoked;

  void OnRaiseScriptableEvents(const AnyValue& value);

  void OnEnabled() override;
  void RemapReferences(const engine::ObjectRemap& remap) override;

 private:
};

}  // namespace ZelvoGames::Internal::DataBank
