/*
 * Lets authored callbacks follow bool, int, float, string and quaternion event assets. Enabling
 * runs the base class's OnEnabled, which looks up the asset through m_event and subscribes
 * OnRaiseEvents under its name. A raise then reaches the override in the concrete class, which
 * invokes OnInvoked inside that same raise, so slow callbacks hold up the code that raised the
 * event. No last value is stored in these classes, so a listener enabled after a raise does not
 * catch up on it.
 */
#pragma once
// The event asset listeners whose only relay is OnInvoked(v) (see ScriptableEventListenerBase), so
// they share this header. The vector listeners, which relay per axis too, have their own.
// QuaternionScriptableEventListener keeps its established place in the component menu, under
// "DataBank/DataListener/" rather than "DataBank/EventListener/".

#include <string>
#include <string_view>

#include "databank/assets/TypedScriptableEvents.h"
#include "databank/listeners/ScriptableEventListenerBase.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Quaternion.h"

namespace ZelvoGames::Internal::DataBank {

// BoolScriptableEvent fixes which assets can be assigned to m_event, and bool must be the type it
// is raised with, because the base subscribes for that type.
class BoolScriptableEventListener : public ScriptableEventListenerBase<bool, BoolScriptableEvent> {
  SPINFORGE_COMPONENT_FULL(BoolScriptableEventListener,
                           "ZelvoGames.Internal.DataBank.BoolScriptableEventListener")
  static constexpr std::string_view MenuName() {
    return "DataBank/EventListener/BoolScriptableEventListener";
  }
  ~BoolScriptableEventListener() override;

  // Authored: called with each value.
  engine::CallbackList<bool> OnInvoked;

  // A raise with false is relayed just like one with true, so a callback that should act on one of
  // them has to test its argument.
  void OnRaiseEvents(const bool& value) override { OnInvoked.Invoke(value); }
  // Passes the remap to the list because its callbacks may refer to objects; m_event is declared
  // in the base and is not handled in this override.
  void RemapReferences(const engine::ObjectRemap& remap) override { OnInvoked.RemapReferences(remap); }
};

class IntScriptableEventListener : public ScriptableEventListenerBase<int, IntScriptableEvent> {
  SPINFORGE_COMPONENT_FULL(IntScriptableEventListener,
                           "ZelvoGames.Internal.DataBank.IntScriptableEventListener")
  static constexpr std::string_view MenuName() { return "DataBank/EventListener/IntScriptableEventListener"; }
  ~IntScriptableEventListener() override;

  // Authored: called with each value.
  engine::CallbackList<int> OnInvoked;

  // Values are not compared with earlier ones here: two raises with 3 that reach this method run
  // OnInvoked(3) twice.
  void OnRaiseEvents(const int& value) override { OnInvoked.Invoke(value); }
  void RemapReferences(const engine::ObjectRemap& remap) override { OnInvoked.RemapReferences(remap); }
};

class FloatScriptableEventListener : public ScriptableEventListenerBase<float, FloatScriptableEvent> {
  SPINFORGE_COMPONENT_FULL(FloatScriptableEventListener,
                           "ZelvoGames.Internal.DataBank.FloatScriptableEventListener")
  static constexpr std::string_view MenuName() {
    return "DataBank/EventListener/FloatScriptableEventListener";
  }
  ~FloatScriptableEventListener() override;

  // Authored: called with each value.
  engine::CallbackList<float> OnInvoked;

  // Passes the float on without clamping, so a callback that expects a range such as 0 to 1 must
  // enforce it.
  void OnRaiseEvents(const float& value) override { OnInvoked.Invoke(value); }
  void RemapReferences(const engine::ObjectRemap& remap) override { OnInvoked.RemapReferences(remap); }
};

class StringScriptableEventListener : public ScriptableEventListenerBase<std::string, StringScriptableEvent> {
  SPINFORGE_COMPONENT_FULL(StringScriptableEventListener,
                           "ZelvoGames.Internal.DataBank.StringScriptableEventListener")
  static constexpr std::string_view MenuName() {
    return "DataBank/EventListener/StringScriptableEventListener";
  }
  ~StringScriptableEventListener() override;

  // Authored: called with each value.
  engine::CallbackList<std::string> OnInvoked;

  // An empty string is relayed like any other, since nothing here filters by content.
  void OnRaiseEvents(const std::string& value) override { OnInvoked.Invoke(value); }
  void RemapReferences(const engine::ObjectRemap& remap) override { OnInvoked.RemapReferences(remap); }
};

class QuaternionScriptableEventListener
    : public ScriptableEventListenerBase<engine::Quat, QuaternionScriptableEvent> {
  SPINFORGE_COMPONENT_FULL(QuaternionScriptableEventListener,
                           "ZelvoGames.Internal.DataBank.QuaternionScriptableEventListener")
  static constexpr std::string_view MenuName() {
    // The subscription does not depend on this path: the class follows an event asset through
    // m_event like the others here.
    return "DataBank/DataListener/QuaternionScriptableEventListener";
  }
  ~QuaternionScriptableEventListener() override;

  // Authored: called with each value.
  engine::CallbackList<engine::Quat> OnInvoked;

  // The reference is only forwarded, so a callback that wants the rotation after the raise should
  // copy it.
  void OnRaiseEvents(const engine::Quat& value) override { OnInvoked.Invoke(value); }
  void RemapReferences(const engine::ObjectRemap& remap) override { OnInvoked.RemapReferences(remap); }
};

}  // namespace ZelvoGames::Internal::DataBank
