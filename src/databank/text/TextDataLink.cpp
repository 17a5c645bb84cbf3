/*
 * Feeds a data asset's value to onDataChanged as text: enabling subscribes, then pushes the
 * current value through the same OnDataChange that serves later changes, so both take one
 * formatting path.
 */
#include "databank/text/TextDataLink.h"

#include "databank/core/DataProvider.h"
#include "databank/core/MissingKeyError.h"
#include "databank/listeners/ListenerMessages.h"
#include "databank/text/CompositeFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace ZelvoGames::Internal::DataBank {

TextDataLink::~TextDataLink() = default;

std::string TextDataLink::Context() const {
  // node() is asked only when attached, so a warning can be worded even for a link that has no
  // node.
  return attached() ? fmt::format("TextDataLink on node '{}'", node().name()) : std::string("TextDataLink");
}

void TextDataLink::OnDataChange(const AnyValue& value) {
  CompositeFormat::Result result = CompositeFormat::Apply(format, value);
  // Once per link node and fault (the fault names the format), not at every change.
  if (!result.ok())
    engine::Log::WarningOnce("{}: {}; the text shows the format unchanged", Context(), result.error);
  onDataChanged.Invoke(std::move(result.text));
}

void TextDataLink::OnEnabled() {
  ScriptableDataBase* asset = data.Get();
  if (!asset) {
    WarnMissingListenerSource(*this, "data", "the text is never set");
    return;
  }
  // Subscribing comes before the read because RawValue can throw when there is no value yet; the
  // early return in the catch then leaves the subscription in place, and the first change still
  // arrives.
  SubscribeRelay<&TextDataLink::OnDataChange>(asset->Key(), this);
  AnyValue current;
  try {
    current = asset->RawValue();
  } catch (const MissingKeyError& error) {
    engine::Log::Warning(
        "{}: the text waits for the first change of the data asset \"{}\", because there is {}", Context(),
        asset->name(), error.what());
    return;
  }
  OnDataChange(current);
}

void TextDataLink::RemapReferences(const engine::ObjectRemap& remap) {
  onDataChanged.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::DataBank
