#include "databank/listeners/Vector3ScriptableDataListener.h"

namespace ZelvoGames::Internal::DataBank {

Vector3ScriptableDataListener::~Vector3ScriptableDataListener() = default;

void Vector3ScriptableDataListener::OnRaiseEvents(const engine::Vec3& value) {
  const engine::Vec3 v = value;  // the argument may refer to state that a callback changes
  engine::Handle<engine::Component> self(this);
  OnChanged.Invoke(v);
  if (!self) return;  // a callback destroyed this listener
  OnXChanged.Invoke(v.x);
  if (!self) return;  // a callback destroyed this listener
  OnYChanged.Invoke(v.y);
  if (!self) return;  // a callback destroyed this listener
  OnZChanged.Invoke(v.z);
}

void Vector3ScriptableDataListener::RemapReferences(const engine::ObjectRemap& remap) {
  OnChanged.RemapReferences(remap);
  OnXChanged.RemapReferences(remap);
  OnYChanged.RemapReferences(remap);
  OnZChanged.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::DataBank
