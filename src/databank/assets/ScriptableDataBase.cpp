/*
 * Forwards raw subscriptions to DataProvider<AnyValue> under the asset's key, while the text form
 * is made from the typed value through RawValue.
 */
#include "databank/assets/ScriptableDataBase.h"

#include "databank/core/DataProvider.h"

namespace ZelvoGames::Internal::DataBank {

ScriptableDataBase::~ScriptableDataBase() = default;

void ScriptableDataBase::AddOnRawValueChange(RawHandler handler) const {
  DataProvider<AnyValue>::RegisterOnValueChange(Key(), handler);
}

// Key() is computed anew here, so remove a handler before changing the asset's key.
void ScriptableDataBase::RemoveOnRawValueChange(RawHandler handler) const {
  DataProvider<AnyValue>::UnregisterOnValueChange(Key(), handler);
}

engine::Subscription ScriptableDataBase::WatchRawValue(std::function<void(const AnyValue&)> function) const {
  return DataProvider<AnyValue>::Watch(Key(), std::move(function));
}

std::optional<std::string> ScriptableDataBase::ToString() const {
  AnyValue value = RawValue();
  // AnyValue::ToString gives an empty text for no value, which would hide the difference from an
  // empty string.
  if (!value.HasValue()) return std::nullopt;
  return value.ToString();
}

}  // namespace ZelvoGames::Internal::DataBank
