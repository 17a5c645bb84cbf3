/*
 * Tracks member toggles by handle and keeps them exclusive. Toggles register and unregister
 * themselves, and report going on through NotifyToggleOn, which switches the other members off.
 */
#include "engine/ui/widgets/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/widgets/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const auto& h : *m_toggles)
    if (Toggle* t = h.Get()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff() {
  if (!allowSwitchOff) return;
  for (Toggle* t : toggles()) t->SetIsOn(false);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  auto& list = *m_toggles;
  // Registering twice leaves a single entry.
  if (std::none_of(list.begin(), list.end(), [&](const Handle<Toggle>& h) { return h.Get() == &toggle; }))
    list.emplace_back(&toggle);
  if (!allowSwitchOff && !toggle.isOn() && ActiveToggles().empty()) {
    // Writes the member directly, because Toggle marks itself registered only after this call
    // returns.
    toggle.m_isOn = true;
    toggle.ShowGraphic();
    toggle.onValueChanged.Invoke(true);
  }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  auto& list = *m_toggles;
  // Entries whose toggle is gone are dropped in the same pass.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Handle<Toggle>& h) { return !h || h.Get() == &toggle; }),
             list.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  // Walk a copy: a member's callback may switch toggles or leave the group.
  for (Toggle* t : toggles()) {
    // isOn() is read at each step, since an earlier callback may already have switched this member
    // off.
    if (t == &toggle || !t->isOn()) continue;
    t->m_isOn = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

}  // namespace engine
