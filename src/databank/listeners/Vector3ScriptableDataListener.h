/*
 * Offers a changed vector both whole and split into three floats, so that a callback can follow
 * one axis alone. The base reads the asset's Key on enable and subscribes OnRaiseEvents, which
 * this class overrides.
 */
#pragma once
// Vector3ScriptableDataListener: follows a Vector3ScriptableData (see ScriptableDataListener) and relays each
// value v as OnChanged(v), then OnXChanged(v.x), OnYChanged(v.y), OnZChanged(v.z).

#include <string_view>

#include "databank/assets/Vector3ScriptableData.h"
#include "databank/listeners/ScriptableDataListener.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

class Vector3ScriptableDataListener : public ScriptableDataListener<engine::Vec3, Vector3ScriptableData> {
  SPINFORGE_COMPONENT_FULL(Vector3ScriptableDataListener,
                           "ZelvoGames.Internal.DataBank.Vector3ScriptableDataListener")
  static constexpr std::string_view MenuName() {
    return "DataBank/DataListener/Vector3ScriptableDataListener";
  }

  ~Vector3ScriptableDataListener() override;

  // Authored callback lists.
  engine::CallbackList<engine::Vec3> OnChanged;
  // For a new value of (1, 2, 3) this list receives 1.
  engine::CallbackList<float> OnXChanged;
  engine::CallbackList<float> OnYChanged;
  engine::CallbackList<float> OnZChanged;

  // Receives the full new vector, not the difference from the old one.
  void OnRaiseEvents(const engine::Vec3& value) override;
  // Must cover all four lists, since each can hold object references.
  void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace ZelvoGames::Internal::DataBank
