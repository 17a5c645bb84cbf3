#pragma once
// RawScriptableEventListener: follows any named event asset without knowing its kind. When enabled,
// and only if m_event is set and still exists, it subscribes OnRaiseScriptableEvents to the
// asset's OnRawInvoked (EventProvider<AnyValue> under the asset's name) and relays each value into
// OnInvoked. It hears what typed assets of that name send, not what key handles send. Disabling and
// destroying remove the registration, even when the asset has gone in the meantime.
//
// Threading: main thread only.

#include <string_view>

#include "databank/core/AnyValue.h"
#include "databank/assets/BaseScriptableEvent.h"
#include "databank/listeners/ListenerRelay.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace ZelvoGames::Internal::DataBank {

class RawScriptableEventListener : public engine::Component {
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
  void OnDisabled() override;
  void OnDestroyed() override;
  void RemapReferences(const engine::ObjectRemap& remap) override;

  // Whether the listener is subscribed now (for tools and tests).
  bool subscribed() const { return m_relay->subscribed(); }

 private:
  engine::NotCopied<ListenerRelay<AnyValue>> m_relay;
};

}  // namespace ZelvoGames::Internal::DataBank
