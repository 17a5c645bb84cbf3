#pragma once
// BaseScriptableEvent: the base of the named event assets. The event's name is always the asset's
// name (never its Key, whatever UseNameAsKey says), so an asset and a key handle of the same text
// address the same event. The raw channel, OnRawInvoked, is EventProvider<AnyValue> under the name:
// typed assets raise it with every value they send, so tools and RawScriptableEventListener can
// hear an event without knowing its kind.
//
// Lifetime: an engine asset; not copyable (an asset is an identity). Threading: main thread only.

#include <functional>
#include <string>

#include "databank/assets/ReferenceBase.h"
#include "databank/core/AnyValue.h"
#include "engine/core/Delegate.h"
#include "engine/core/Subscription.h"

namespace ZelvoGames::Internal::DataBank {

class BaseScriptableEvent : public ReferenceBase {
 public:
  using RawHandler = engine::Delegate<const AnyValue&>;

  ~BaseScriptableEvent() override;
  BaseScriptableEvent(const BaseScriptableEvent&) = delete;
  BaseScriptableEvent& operator=(const BaseScriptableEvent&) = delete;

  // The OnRawInvoked event: handlers hear, as AnyValue, every value a typed asset of this name
  // sends (not what key handles send, nor the argument-less event).
  void AddOnRawInvoked(RawHandler handler) const;
  void RemoveOnRawInvoked(RawHandler handler) const;
  // Owned form of AddOnRawInvoked.
  [[nodiscard]] engine::Subscription ListenRaw(std::function<void(const AnyValue&)> function) const;

  // Raises the event: the argument-less one, or a typed asset's authored payload.
  virtual void Invoke() = 0;

 protected:
  using ReferenceBase::ReferenceBase;
};

}  // namespace ZelvoGames::Internal::DataBank
