/*
 * Turns pointer, selection and enable events into one colour tint on the target graphic. The event
 * handlers only set flags and call RefreshState, which picks the state's colour and either applies
 * it at once or records a fade. Update then calls RefreshState again, so changes that raise no
 * event are noticed, and moves the recorded fade forward.
 */
#include "engine/ui/widgets/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/GroupFade.h"

namespace engine {

namespace {

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Sane(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}

}  // namespace

bool Selectable::IsInteractable() const {
  return interactable && attached() && enabledInTree() && GroupFade::AllowsInteraction(node());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The first match wins, so a held press still shows as pressed after the pointer slides off, and
  // being disabled hides all the other states.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (m_pointerDown) return SelectionState::Pressed;
  if (m_pointerInside) return SelectionState::Highlighted;
  if (m_selected) return SelectionState::Selected;
  return SelectionState::Normal;
}

Color Selectable::TargetColor(SelectionState state) const {
  Color c = colors.normalColor;
  switch (state) {
    case SelectionState::Normal:
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  // The multiplier scales alpha as well: the default disabled alpha of 0.5 becomes 1 at a
  // multiplier of 2. The result has no upper clamp here.
  float k = std::max(0.0f, Sane(colors.colorMultiplier, 1));
  return {c.r * k, c.g * k, c.b * k, c.a * k};
}

void Selectable::ApplyTint() const {
  if (Graphic* g = targetGraphic.Get()) g->SetTint(m_tint);
}

void Selectable::RefreshState(bool instant) {
  // A graphic that stopped being the target must not keep this control's last colour.
  if (!(m_tinted == targetGraphic)) {
    if (Graphic* old = m_tinted.Get()) old->SetTint(Color::White());
    m_tinted = targetGraphic;
  }
  Color to = transition == Transition::ColorTint ? TargetColor(currentSelectionState()) : Color::White();
  float duration = std::max(0.0f, Sane(colors.fadeDuration, 0));
  // The comparison below is between colours, not states: highlighted and selected share a default
  // colour, so moving between them starts no fade.
  if (instant || duration <= 0 || !Engine::HasCurrent()) {
    m_tint = m_fadeFrom = m_fadeTo = to;
    m_fadeDuration = 0;
  } else if (!(to == m_fadeTo)) {
    // Starts from the tint now showing, so an interrupted fade doesn't jump: halfway from 1 to
    // 0.78 it is 0.89, and the new fade runs from 0.89 over the full duration.
    m_fadeFrom = m_tint;
    m_fadeTo = to;
    m_fadeElapsed = 0;
    m_fadeDuration = duration;
  }
  ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  m_pointerInside = true;
  RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  m_pointerInside = false;
  RefreshState(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
  m_pointerDown = true;
  RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  m_pointerDown = false;
  RefreshState(false);
}

void Selectable::OnSelect() {
  m_selected = true;
  RefreshState(false);
}

void Selectable::OnDeselect() {
  m_selected = false;
  RefreshState(false);
}

void Selectable::OnEnabled() {
  // At once: a panel that is shown again must not flash through the disabled colour.
  RefreshState(true);
}

void Selectable::OnDisabled() {
  // A pointer that was on the control when it went away will never send its exit or up. The
  // graphic may still be drawn (only this component was disabled), so it shows as disabled.
  m_pointerInside = m_pointerDown = m_selected = false;
  if (transition == Transition::ColorTint) {
    // Names the disabled state outright, so the colour doesn't depend on what enabledInTree()
    // reports during this call.
    m_tint = m_fadeFrom = m_fadeTo = TargetColor(SelectionState::Disabled);
    m_fadeDuration = 0;
    ApplyTint();
  }
}

void Selectable::Update() {
  RefreshState(false);
  // A zero duration means no fade is running; this also keeps the division below from dividing by
  // zero.
  if (m_fadeDuration <= 0) return;
  m_fadeElapsed += Time::UnscaledDeltaTime();
  float t = std::clamp(m_fadeElapsed / m_fadeDuration, 0.0f, 1.0f);
  m_tint = Lerp(m_fadeFrom, m_fadeTo, t);
  if (t >= 1) m_fadeDuration = 0;
  ApplyTint();
}

void Selectable::RemapReferences(const ObjectRemap& remap) {
  remap.Apply(targetGraphic);
}

}  // namespace engine
