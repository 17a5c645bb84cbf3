#pragma once
// TextDataLink: shows a data asset's value as text. When enabled it subscribes to the asset's
// untyped change channel and at once sends the current value, formatted, to onDataChanged; then it
// sends each new value. Disabling unsubscribes (destroying does too, as a last resort).
//
// format is a composite format with the one item {0} (see CompositeFormat): "{0}" shows the bare
// value, "Coins: {0:N0}" or "{0:P0}" format it. A bad format sends the format text unchanged and
// logs one warning naming the link's node and the format, once for each such fault.
//
// data must be set, and hold a value, when the link is enabled; otherwise it logs a warning naming
// the component and node: without an asset it stays silent until it is enabled again, and with an
// asset that holds no value yet it shows the first change.
//
//   auto& link = label.AddComponent<TextDataLink>();
//   link.data = coinsAsset;
//   link.format = "{0:N0}";
//   link.onDataChanged.Add(text, [&text](const std::string& s) { text.SetText(s); });
//
// Threading: main thread only.

#include <string>
#include <string_view>

#include "databank/assets/ScriptableDataBase.h"
#include "databank/core/AnyValue.h"
#include "databank/listeners/BankListener.h"
#include "engine/core/CallbackList.h"

namespace ZelvoGames::Internal::DataBank {

class TextDataLink : public BankListener<AnyValue> {
  SPINFORGE_COMPONENT_FULL(TextDataLink, "ZelvoGames.Internal.DataBank.TextDataLink")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/TextDataLink"; }

  ~TextDataLink() override;

  // Authored: the composite format, "{0}" by default.
  std::string format = "{0}";
  // Authored: the data asset to show, of any kind.
  engine::Handle<ScriptableDataBase> data;
  // Authored: called with the formatted text.
  engine::CallbackList<std::string> onDataChanged;

  // Sends value, formatted, to onDataChanged.
  void OnDataChange(const AnyValue& value);

  void OnEnabled() override;
  void RemapReferences(const engine::ObjectRemap& remap) override;

 private:
  std::string Context() const;
};

}  // namespace ZelvoGames::Internal::DataBank
