/*
 * Routes raised vectors and reference remaps through shared helpers covering the whole-value and
 * both per-axis lists.
 */
#include "databank/listeners/Vector2ScriptableEventListener.h"

#include "databank/listeners/AxisRelay.h"

namespace ZelvoGames::Internal::DataBank {

Vector2ScriptableEventListener::~Vector2ScriptableEventListener() = default;

void Vector2ScriptableEventListener::OnRaiseEvents(const engine::Vec2& value) {
  // Keep X before Y: (3, 4) gives OnInvokedWithX(3), then OnInvokedWithY(4).
  RelayWithAxes(*this, value, OnInvoked, OnInvokedWithX, OnInvokedWithY);
}

void Vector2ScriptableEventListener::RemapReferences(const engine::ObjectRemap& remap) {
  RemapLists(remap, OnInvoked, OnInvokedWithX, OnInvokedWithY);
}

}  // namespace ZelvoGames::Internal::DataBank
