/*
 * Lets authored callbacks follow int, float, string and quaternion data assets. The base class's
 * OnEnabled subscribes its virtual OnRaiseEvents under the asset's Key; when a change arrives, the
 * call lands in the override here, which invokes OnChanged with the value. The value type
 * therefore has to agree in the base, the override and the callback list. RemapReferences is a
 * separate path that updates the list's object references and relays nothing.
 */
#pragma once
// The data asset listeners whose only relay is OnChanged(v) (see ScriptableDataListener), so they
// share this header. The bool and vector listeners, which relay more, have their own.

#include <string>
#include <string_view>

#include "databank/assets/FloatScriptableData.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/QuaternionScriptableData.h"
#include "databank/assets/StringScriptableData.h"
#include "databank/listeners/ScriptableDataListener.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Quaternion.h"

namespace ZelvoGames::Internal::DataBank {

// The second argument is the asset type that m_data can hold; the first must be the type of value
// that asset publishes, since the subscription is made for it.
class IntScriptableDataListener : public ScriptableDataListener<int, IntScriptableData> {
  SPINFORGE_COMPONENT_FULL(IntScriptableDataListener,
                           "ZelvoGames.Internal.DataBank.IntScriptableDataListener")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/IntScriptableDataListener"; }
  ~IntScriptableDataListener() override;

  // Authored: called with each value.
  engine::CallbackList<int> OnChanged;

  // The base subscribes a pointer to its pure virtual method, and a call through such a pointer
  // dispatches virtually, so it arrives here. A change to 5 runs OnChanged with 5.
  void OnRaiseEvents(const int& value) override { OnChanged.Invoke(value); }
  // The callbacks in OnChanged can refer to objects, so the list has to be given the remap; a
  // further list added to this class would need the same call.
  void RemapReferences(const engine::ObjectRemap& remap) override { OnChanged.RemapReferences(remap); }
};

class FloatScriptableDataListener : public ScriptableDataListener<float, FloatScriptableData> {
  SPINFORGE_COMPONENT_FULL(FloatScriptableDataListener,
                           "ZelvoGames.Internal.DataBank.FloatScriptableDataListener")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/FloatScriptableDataListener"; }
  ~FloatScriptableDataListener() override;

  // Authored: called with each value.
  engine::CallbackList<float> OnChanged;

  // No threshold or rounding is applied here: a change from 1.0 to 1.001 that reaches this method
  // is relayed like a larger one.
  void OnRaiseEvents(const float& value) override { OnChanged.Invoke(value); }
  void RemapReferences(const engine::ObjectRemap& remap) override { OnChanged.RemapReferences(remap); }
};

class StringScriptableDataListener : public ScriptableDataListener<std::string, StringScriptableData> {
  SPINFORGE_COMPONENT_FULL(StringScriptableDataListener,
                           "ZelvoGames.Internal.DataBank.StringScriptableDataListener")
  static constexpr std::string_view MenuName() {
    return "DataBank/DataListener/StringScriptableDataListener";
  }
  ~StringScriptableDataListener() override;

  // Authored: called with each value.
  engine::CallbackList<std::string> OnChanged;

  // The string is passed on by reference without a copy being made here, so a callback that needs
  // it later should keep its own copy.
  void OnRaiseEvents(const std::string& value) override { OnChanged.Invoke(value); }
  void RemapReferences(const engine::ObjectRemap& remap) override { OnChanged.RemapReferences(remap); }
};

class QuaternionScriptableDataListener
    : public ScriptableDataListener<engine::Quat, QuaternionScriptableData> {
  SPINFORGE_COMPONENT_FULL(QuaternionScriptableDataListener,
                           "ZelvoGames.Internal.DataBank.QuaternionScriptableDataListener")
  static constexpr std::string_view MenuName() {
    return "DataBank/DataListener/QuaternionScriptableDataListener";
  }
  ~QuaternionScriptableDataListener() override;

  // Authored: called with each value.
  engine::CallbackList<engine::Quat> OnChanged;

  // Relays the quaternion as it is, without normalizing it.
  void OnRaiseEvents(const engine::Quat& value) override { OnChanged.Invoke(value); }
  void RemapReferences(const engine::ObjectRemap& remap) override { OnChanged.RemapReferences(remap); }
};

}  // namespace ZelvoGames::Internal::DataBank
