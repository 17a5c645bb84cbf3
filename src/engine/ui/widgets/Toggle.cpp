/*
 * Holds an on/off value and shows it by enabling a graphic. Clicks and setters meet in Set, which
 * asks the group whether switching off is allowed and has it switch the others off before this
 * toggle's own callback runs. Group membership follows enabling and disabling, tracked by
 * m_registered.
 */
#include "engine/ui/widgets/Toggle.h"

#include "engine/core/Node.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace engine {

// m_registered is not copied: the copy isn't in the group's list yet and joins it in OnEnabled.
Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      graphic(other.graphic),
      onValueChanged(other.onValueChanged),
      m_isOn(other.m_isOn),
      m_group(other.m_group) {}

void Toggle::ShowGraphic() const {
  if (Graphic* g = graphic.Get()) g->SetEnabled(m_isOn);
}

void Toggle::Set(bool on, bool notify) {
  if (m_isOn == on) return;
  ToggleGroup* g = m_group.Get();
  bool grouped = g && m_registered && enabledInTree() && g->enabledInTree();
  if (!on && grouped && !g->allowSwitchOff) {
    // The only member that is on stays on; another member going on switches it off instead.
    bool othersOn = false;
    for (Toggle* t : g->ActiveToggles())
      if (t != this) othersOn = true;
    if (!othersOn) return;
  }
  // Set before the group is told, so callbacks of the members being switched off already see this
  // one on.
  m_isOn = on;
  if (on && grouped) g->NotifyToggleOn(*this, notify);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = m_group.Get(); old && m_registered) old->UnregisterToggle(*this);
  m_registered = false;
  m_group = Handle<ToggleGroup>(group);
  if (group && attached() && enabledInTree()) {
    group->RegisterToggle(*this);
    m_registered = true;
    // RegisterToggle may just have switched this toggle on, but only when no member was on, so
    // this then finds nothing to switch off.
    if (m_isOn && group->enabledInTree()) group->NotifyToggleOn(*this, true);
  }
}

void Toggle::OnEnabled() {
  Selectable::OnEnabled();
  if (ToggleGroup* g = m_group.Get(); g && !m_registered) {
    g->RegisterToggle(*this);
    m_registered = true;
    if (m_isOn && g->enabledInTree()) g->NotifyToggleOn(*this, true);
  }
  ShowGraphic();
}

void Toggle::OnDisabled() {
  Selectable::OnDisabled();
  if (ToggleGroup* g = m_group.Get(); g && m_registered) g->UnregisterToggle(*this);
  // m_group is kept, so the toggle rejoins the same group when enabled again.
  m_registered = false;
}

void Toggle::RemapReferences(const ObjectRemap& remap) {
  Selectable::RemapReferences(remap);
  remap.Apply(graphic);
  remap.Apply(m_group);
  onValueChanged.RemapReferences(remap);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!m_isOn);
}

}  // namespace engine
