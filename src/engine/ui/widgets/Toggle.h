#pragma once
// Toggle: an on/off switch. A click flips it while it is interactable; SetIsOn from code does the
// same and, like a click, raises onValueChanged whenever the value really changes. graphic (a
// check mark) is shown only while on.
//
// In a ToggleGroup at most one member is on: switching one on first switches the others off
// (their onValueChanged(false) runs before this one's onValueChanged(true)); without
// allowSwitchOff the member that is on cannot be clicked off.
//
//   toggle.SetGroup(&group);                    // or set `group` in content before it is enabled
//   toggle.onValueChanged.Add(*this, [this](bool on) { Show(on); });
//
// Threading: main thread only.

#include "engine/core/CallbackList.h"
#include "engine/core/Object.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  SPINFORGE_COMPONENT_FULL(Toggle, "Engine.Toggle")

 public:
  Handle<Graphic> graphic;
  CallbackList<bool> onValueChanged;

  Toggle() = default;
  Toggle(const Toggle& other);

  bool isOn() const { return m_isOn; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const { return m_group.Get(); }
  // Leaves the old group and joins the new one (null: none). Joining while on turns the group's
  // other members off.
  void SetGroup(ToggleGroup* group);
  // For content: the group to join when enabled.
  Handle<ToggleGroup> groupHandle() const { return m_group; }
  void SetGroupHandle(Handle<ToggleGroup> group) { SetGroup(group.Get()); }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void RemapReferences(const ObjectRemap& remap) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic() const;

  bool m_isOn = true;
  Handle<ToggleGroup> m_group;
  bool m_registered = false;
};

}  // namespace engine
