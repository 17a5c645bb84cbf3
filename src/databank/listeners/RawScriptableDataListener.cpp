#include "databank/listeners/RawScriptableDataListener.h"

#include "databank/core/DataProvider.h"

namespace ZelvoGames::Internal::DataBank {

RawScriptableDataListener::~RawScriptableDataListener() = default;

void RawScriptableDataListener::OnRaiseEvents(const AnyValue& value) {
  m_event.Invoke(value);
}

void RawScriptableDataListener::OnEnabled() {
  if (ScriptableDataBase* data = m_data.Get())
    m_relay->Subscribe(
        data->Key(), ListenerRelay<AnyValue>::Handler::Bind<&RawScriptableDataListener::OnRaiseEvents>(this),
        &DataProvider<AnyValue>::RegisterOnValueChange, &DataProvider<AnyValue>::UnregisterOnValueChange);
}

void RawScriptableDataListener::OnDisabled() {
  m_relay->Unsubscribe();
}

void RawScriptableDataListener::OnDestroyed() {
  m_relay->Unsubscribe();
}

void RawScriptableDataListener::RemapReferences(const engine::ObjectRemap& remap) {
  m_event.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::DataBank
