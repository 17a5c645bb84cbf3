#include "databank/listeners/RawScriptableDataListener.h"

namespace ZelvoGames::Internal::DataBank {

RawScriptableDataListener::~RawScriptableDataListener() = default;

void RawScriptableDataListener::OnRaiseEvents(const AnyValue& value) {
  m_event.Invoke(value);
}

void RawScriptableDataListener::OnEnabled() {
  // The raw change channel of the asset's key (DataProvider<AnyValue>) is the raw event channel.
  if (ScriptableDataBase* data = m_data.Get())
    SubscribeRelay<&RawScriptableDataListener::OnRaiseEvents>(data->Key(), this);
}

void RawScriptableDataListener::RemapReferences(const engine::ObjectRemap& remap) {
  m_event.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::DataBank
