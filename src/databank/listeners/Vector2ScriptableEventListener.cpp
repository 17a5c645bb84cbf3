#include "databank/listeners/Vector2ScriptableEventListener.h"

namespace ZelvoGames::Internal::DataBank {

Vector2ScriptableEventListener::~Vector2ScriptableEventListener() = default;

void Vector2ScriptableEventListener::OnRaiseEvents(const engine::Vec2& value) {
  const engine::Vec2 v = value;  // the argument may refer to state that a callback changes
  engine::Handle<engine::Component> self(this);
  OnInvoked.Invoke(v);
  if (!self) return;  // a callback destroyed this listener
  OnInvokedWithX.Invoke(v.x);
  if (!self) return;  // a callback destroyed this listener
  OnInvokedWithY.Invoke(v.y);
}

void Vector2ScriptableEventListener::RemapReferences(const engine::ObjectRemap& remap) {
  OnInvoked.RemapReferences(remap);
  OnInvokedWithX.RemapReferences(remap);
  OnInvokedWithY.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::DataBank
