#pragma once
// Vector2ScriptableDataListener: follows a Vector2ScriptableData (see ScriptableDataListener) and relays each
// value v as OnChanged(v), then OnXChanged(v.x), OnYChanged(v.y).

#include <string_view>

#include "databank/assets/Vector2ScriptableData.h"
#include "databank/listeners/ScriptableDataListener.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

class Vector2ScriptableDataListener : public ScriptableDataListener<engine::Vec2, Vector2ScriptableData> {
  SPINFORGE_COMPONENT_FULL(Vector2ScriptableDataListener,
                           "ZelvoGames.Internal.DataBank.Vector2ScriptableDataListener")
  static constexpr std::string_view MenuName() {
    return "DataBank/DataListener/Vector2ScriptableDataListener";
  }

  ~Vector2ScriptableDataListener() override;

  // Authored callback lists.
  engine::CallbackList<engine::Vec2> OnChanged;
  engine::CallbackList<float> OnXChanged;
  engine::CallbackList<float> OnYChanged;

  void OnRaiseEvents(const engine::Vec2& value) override;
  void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace ZelvoGames::Internal::DataBank
