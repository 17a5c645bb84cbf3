#include "databank/listeners/Vector3ScriptableEventListener.h"

namespace ZelvoGames::Internal::DataBank {

Vector3ScriptableEventListener::~Vector3ScriptableEventListener() = default;

void Vector3ScriptableEventListener::OnRaiseEvents(const engine::Vec3& value) {
  const engine::Vec3 v = value;  // the argument may refer to state that a callback changes
  engine::Handle<engine::Component> self(this);
  OnInvoked.Invoke(v);
  if (!self) return;  // a callback destroyed this listener
  OnInvokedWithX.Invoke(v.x);
  if (!self) return;  // a callback destroyed this listener
  OnInvokedWithY.Invoke(v.y);
  if (!self) return;  // a callback destroyed this listener
  OnInvokedWithZ.Invoke(v.z);
}

void Vector3ScriptableEventListener::RemapReferences(const engine::ObjectRemap& remap) {
  OnInvoked.RemapReferences(remap);
  OnInvokedWithX.RemapReferences(remap);
  OnInvokedWithY.RemapReferences(remap);
  OnInvokedWithZ.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::DataBank
