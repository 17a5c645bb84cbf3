#pragma once
// Slider: a value between minValue and maxValue, shown by fillRect (its anchors follow the value
// along the direction) and set by pressing or dragging along the slider's rectangle.
//
// value is always inside [min, max] (the two are taken in order if authored reversed) and, with
// wholeNumbers, rounded to the nearest integer. A NaN or infinite value, bound or normalized value
// is logged and changes nothing. Setting it from code raises onValueChanged when it
// really changes, as a drag does; SetValueWithoutNotify does not.
//
//   slider.SetMaxValue(life);  slider.SetValue(life);   // set the range first: value is clamped
//
// Threading: main thread only.

#include "engine/core/CallbackList.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragPendingHandler, public IDragHandler {
  SPINFORGE_COMPONENT_FULL(Slider, "Engine.Slider")

 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  CallbackList<float> onValueChanged;

  Slider() = default;
  Slider(const Slider&) = default;

  float minValue() const { return m_minValue; }
  float maxValue() const { return m_maxValue; }
  bool wholeNumbers() const { return m_wholeNumbers; }
  float value() const { return m_value; }
  // 0..1 from min to max (0 when the range is empty).
  float normalizedValue() const;

  // Each keeps value inside the new range, notifying if it had to move.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  void SetNormalizedValue(float t);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDragPending(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEnabled() override;
  void RemapReferences(const ObjectRemap& remap) override;

 private:
  void Set(float v, bool notify);
  // Whether v is finite; a NaN or infinite one (a ratio with a zero total) is reported, naming the
  // slider, the setting and the value it keeps.
  bool Usable(float v, const char* what, float kept) const;
  float Clamp(float v) const;
  void UpdateVisuals() const;
  void MoveTo(Vec2 screen);

  float m_minValue = 0, m_maxValue = 1, m_value = 0;
  bool m_wholeNumbers = false;
};

}  // namespace engine
