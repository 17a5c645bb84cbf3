/*
 * Hands both overrides to helpers that take all four callback lists in one call, so a list added
 * to the class must be passed to both of them.
 */
#include "databank/listeners/Vector3ScriptableEventListener.h"

#include "databank/listeners/AxisRelay.h"

namespace ZelvoGames::Internal::DataBank {

Vector3ScriptableEventListener::~Vector3ScriptableEventListener() = default;

void Vector3ScriptableEventListener::OnRaiseEvents(const engine::Vec3& value) {
  RelayWithAxes(*this, value, OnInvoked, OnInvokedWithX, OnInvokedWithY, OnInvokedWithZ);
}

void Vector3ScriptableEventListener::RemapReferences(const engine::ObjectRemap& remap) {
  RemapLists(remap, OnInvoked, OnInvokedWithX, OnInvokedWithY, OnInvokedWithZ);
}

}  // namespace ZelvoGames::Internal::DataBank
