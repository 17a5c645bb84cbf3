/*
 * Offers a raised vector both whole and split by axis, so that callbacks taking a single float can
 * be attached directly. The base subscribes on enable, and its virtual call leads to OnRaiseEvents
 * here.
 */
#pragma once
// Vector2ScriptableEventListener: follows a Vector2ScriptableEvent (see ScriptableEventListenerBase) and
// relays each value v as OnInvoked(v), then OnInvokedWithX(v.x), OnInvokedWithY(v.y).

#include <string_view>

#include "databank/assets/TypedScriptableEvents.h"
#include "databank/listeners/ScriptableEventListenerBase.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

class Vector2ScriptableEventListener
    : public ScriptableEventListenerBase<engine::Vec2, Vector2ScriptableEvent> {
  SPINFORGE_COMPONENT_FULL(Vector2ScriptableEventListener,
                           "ZelvoGames.Internal.DataBank.Vector2ScriptableEventListener")
  static constexpr std::string_view MenuName() {
    return "DataBank/EventListener/Vector2ScriptableEventListener";
  }

  ~Vector2ScriptableEventListener() override;

  // Authored callback lists.
  engine::CallbackList<engine::Vec2> OnInvoked;
  // For a raise with (2, 5) this list receives 2.
  engine::CallbackList<float> OnInvokedWithX;
  engine::CallbackList<float> OnInvokedWithY;

  // Runs inside the raise, after virtual dispatch from the base's subscription.
  void OnRaiseEvents(const engine::Vec2& value) override;
  // Must cover all three lists, since each can hold object references.
  void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace ZelvoGames::Internal::DataBank
