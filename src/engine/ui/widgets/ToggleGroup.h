#pragma once
// ToggleGroup: keeps at most one of its toggles on (see Toggle). With allowSwitchOff false the
// group also makes sure one is on once it has members: the first to join while none is on is
// switched on.
//
// Members are held by Handle and join or leave as they are enabled and disabled. Threading: main
// thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
  SPINFORGE_COMPONENT_FULL(ToggleGroup, "Engine.ToggleGroup")

 public:
  bool allowSwitchOff = false;

  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff(other.allowSwitchOff) {}

  bool AnyTogglesOn() const;
  // Members that are on, in joining order.
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> toggles() const;
  // Switches every member off (notifying) when allowed; does nothing otherwise.
  void SetAllTogglesOff();

  // Called by Toggle.
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  void NotifyToggleOn(Toggle& toggle, bool notify);

 private:
  NotCopied<std::vector<Handle<Toggle>>> m_toggles;
};

}  // namespace engine
