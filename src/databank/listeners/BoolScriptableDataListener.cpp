#include "databank/listeners/BoolScriptableDataListener.h"

namespace ZelvoGames::Internal::DataBank {

BoolScriptableDataListener::~BoolScriptableDataListener() = default;

void BoolScriptableDataListener::OnRaiseEvents(const bool& value) {
  const bool on = value;  // the argument may refer to state that a callback changes
  engine::Handle<engine::Component> self(this);
  OnChanged.Invoke(on);
  if (!self) return;  // a callback destroyed this listener
  if (on) {
    OnTrue.Invoke();
  } else {
    OnFalse.Invoke();
  }
}

void BoolScriptableDataListener::RemapReferences(const engine::ObjectRemap& remap) {
  OnChanged.RemapReferences(remap);
  OnTrue.RemapReferences(remap);
  OnFalse.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::DataBank
