/*
 * Turns one raised vector into calls on four public callback lists, so a callback that needs a
 * single axis can take a plain float instead of the whole vector.
 */
#pragma once
// Vector3ScriptableEventListener: follows a Vector3ScriptableEvent (see ScriptableEventListenerBase) and
// relays each value v as OnInvoked(v), then OnInvokedWithX(v.x), OnInvokedWithY(v.y), OnInvokedWithZ(v.z).

#include <string_view>

#include "databank/assets/TypedScriptableEvents.h"
#include "databank/listeners/ScriptableEventListenerBase.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

class Vector3ScriptableEventListener
    : public ScriptableEventListenerBase<engine::Vec3, Vector3ScriptableEvent> {
  SPINFORGE_COMPONENT_FULL(Vector3ScriptableEventListener,
                           "ZelvoGames.Internal.DataBank.Vector3ScriptableEventListener")
  static constexpr std::string_view MenuName() {
    return "DataBank/EventListener/Vector3ScriptableEventListener";
  }

  ~Vector3ScriptableEventListener() override;

  // Authored callback lists.
  engine::CallbackList<engine::Vec3> OnInvoked;
  engine::CallbackList<float> OnInvokedWithX;
  engine::CallbackList<float> OnInvokedWithY;
  engine::CallbackList<float> OnInvokedWithZ;

  void OnRaiseEvents(const engine::Vec3& value) override;
  // Has to cover the same four lists that OnRaiseEvents calls; a list left out would keep its
  // references as they were before the remap.
  void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace ZelvoGames::Internal::DataBank
