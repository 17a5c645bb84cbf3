#include "databank/listeners/Vector2ScriptableDataListener.h"

namespace ZelvoGames::Internal::DataBank {

Vector2ScriptableDataListener::~Vector2ScriptableDataListener() = default;

void Vector2ScriptableDataListener::OnRaiseEvents(const engine::Vec2& value) {
  const engine::Vec2 v = value;  // the argument may refer to state that a callback changes
  engine::Handle<engine::Component> self(this);
  OnChanged.Invoke(v);
  if (!self) return;  // a callback destroyed this listener
  OnXChanged.Invoke(v.x);
  if (!self) return;  // a callback destroyed this listener
  OnYChanged.Invoke(v.y);
}

void Vector2ScriptableDataListener::RemapReferences(const engine::ObjectRemap& remap) {
  OnChanged.RemapReferences(remap);
  OnXChanged.RemapReferences(remap);
  OnYChanged.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::DataBank
