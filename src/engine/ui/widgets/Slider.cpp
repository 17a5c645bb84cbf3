/*
 * Keeps a number within two bounds and mirrors it in the anchors of a fill and a handle. Presses
 * and drags go through MoveTo, which turns a screen point into a fraction of the bar, then through
 * SetNormalizedValue to Set. The bound setters also end in Set, so clamping, redrawing and
 * notifying happen in one place.
 */
#include "engine/ui/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/NodeNameOf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"

namespace engine {

float Slider::Clamp(float v) const {
  // std::clamp needs its bounds in order, so reversed ones are sorted first.
  float lo = std::min(m_minValue, m_maxValue), hi = std::max(m_minValue, m_maxValue);
  v = std::clamp(v, lo, hi);
  if (m_wholeNumbers) v = std::round(v);
  // Rounding can leave the range, so it is clamped again: with bounds 0 and 2.5, a value of 2.5
  // rounds to 3 and comes back as 2.5.
  return std::clamp(v, lo, hi);
}

float Slider::normalizedValue() const {
  // The range keeps its sign, so reversed bounds still work: from 10 to 0, a value of 7 gives -3 /
  // -10 = 0.3.
  float range = m_maxValue - m_minValue;
  if (std::fabs(range) < 1e-12f) return 0;
  return std::clamp((m_value - m_minValue) / range, 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
  if (!Usable(v, "value", m_value)) return;
  float clamped = Clamp(v);
  if (clamped == m_value) {
    // The value may stand still while a bound moved: raising the maximum from 1 to 2 with the
    // value at 1 shrinks the fill to half.
    UpdateVisuals();
    return;
  }
  m_value = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(m_value);
}

bool Slider::Usable(float v, const char* what, float kept) const {
  if (std::isfinite(v)) return true;
  Log::Warning("Slider on '{}': {} {} is not a finite number (a division by zero?); it stays at {}",
               NodeNameOf(*this), what, v, kept);
  return false;
}

void Slider::SetMinValue(float v) {
  if (!Usable(v, "minValue", m_minValue)) return;
  m_minValue = v;
  Set(m_value, true);
}

void Slider::SetMaxValue(float v) {
  if (!Usable(v, "maxValue", m_maxValue)) return;
  m_maxValue = v;
  Set(m_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
  m_wholeNumbers = whole;
  Set(m_value, true);
}

void Slider::SetNormalizedValue(float t) {
  if (!Usable(t, "normalizedValue", normalizedValue())) return;
  t = std::clamp(t, 0.0f, 1.0f);
  SetValue(m_minValue + (m_maxValue - m_minValue) * t);
}

void Slider::UpdateVisuals() const {
  float t = normalizedValue();
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 mn{0, 0}, mx{1, 1};
    if (axis == 0) {
      // A reversed fill grows from the far end: at t = 0.25 it spans 0.75 to 1.
      if (reverse)
        mn.x = 1 - t;
      else
        mx.x = t;
    } else {
      if (reverse)
        mn.y = 1 - t;
      else
        mx.y = t;
    }
    fill->SetAnchorMin(mn);
    fill->SetAnchorMax(mx);
  }
  if (RectTransform* h = handleRect.Get()) {
    float at = reverse ? 1 - t : t;
    Vec2 mn{0, 0}, mx{1, 1};
    // Both anchors meet at one point along the axis, while the other axis keeps 0 to 1.
    if (axis == 0)
      mn.x = mx.x = at;
    else
      mn.y = mx.y = at;
    h->SetAnchorMin(mn);
    h->SetAnchorMax(mx);
  }
}

void Slider::MoveTo(Vec2 screen) {
  if (!IsInteractable()) return;
  // The bar is the fill's parent when there is one (the fill area), else the slider itself.
  RectTransform* bar = nullptr;
  if (RectTransform* f = fillRect.Get()) bar = f->parentRect();
  if (!bar) bar = node().GetComponent<RectTransform>();
  if (!bar) return;
  Vec2 local;
  if (!bar->ScreenToLocal(screen, local)) return;
  UiRect r = bar->rect();
  int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  float length = axis == 0 ? r.width : r.height;
  if (length <= 0) return;
  // The rectangle's origin need not be 0: with x = -100 and width 200, a local x of -50 gives
  // 0.25. Points beyond the ends are clamped in SetNormalizedValue.
  float t = axis == 0 ? (local.x - r.x) / length : (local.y - r.y) / length;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  MoveTo(e.position);
}

void Slider::OnDragPending(PointerEventData& e) {
  // A slider follows the finger from the first pixel.
  e.waitForDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
  MoveTo(e.position);
}

void Slider::OnEnabled() {
  Selectable::OnEnabled();
  // Written directly instead of through Set, so enabling never raises onValueChanged even when the
  // value has to move.
  m_value = Clamp(m_value);
  UpdateVisuals();
}

void Slider::RemapReferences(const ObjectRemap& remap) {
  Selectable::RemapReferences(remap);
  remap.Apply(fillRect);
  remap.Apply(handleRect);
  onValueChanged.RemapReferences(remap);
}

}  // namespace engine
