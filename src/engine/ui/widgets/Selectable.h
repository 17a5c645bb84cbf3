#pragma once
// Selectable: the base of the controls a player presses (Button, Toggle, Slider, InputField). It
// follows the pointer over the control, presses, the event system's selection and whether the
// control can be used, and shows that state on targetGraphic as a colour tint:
//   disabled     not interactable, the component disabled, or a GroupFade above forbids it
//   pressed      a pointer went down on it and has not come up
//   highlighted  a pointer is over it (a mouse hovering, a finger from press to release)
//   selected     it is the event system's selection (pressed last)
//   normal       otherwise
// The tint is colors' colour for the state times colorMultiplier, multiplied with the graphic's
// own colour when drawn (Graphic::SetTint); it fades to a new state's colour over fadeDuration
// seconds of unscaled time, so a paused game (time scale 0) still animates its menus.
//
//   button.targetGraphic = &background;               // usually the control's own Image
//   button.colors.pressedColor = {0.7f, 0.7f, 0.7f, 1};
//
// Threading: main thread only.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;  // 1..5 nominally; negative values act as 0
  float fadeDuration = 0.1f;  // seconds of unscaled time; 0 switches at once
  constexpr bool operator==(const ColorBlock&) const = default;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Handle<Graphic> targetGraphic;  // none: the state is followed but nothing is tinted

  // interactable, enabled on an active node, and allowed by every GroupFade above.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  // The tint on targetGraphic now (mid-fade values included).
  Color currentTint() const { return m_tint; }

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

  void OnEnabled() override;
  void OnDisabled() override;
  // Follows state changes nobody reports (interactable written, a GroupFade locked) and fades.
  void Update() override;
  void RemapReferences(const ObjectRemap& remap) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& other)
      : Component(other),
        interactable(other.interactable),
        transition(other.transition),
        colors(other.colors),
        targetGraphic(other.targetGraphic) {}

  // Points the tint at the colour of the current state; instant skips the fade.
  void RefreshState(bool instant);

 private:
  Color TargetColor(SelectionState state) const;
  void ApplyTint() const;

  bool m_pointerInside = false;
  bool m_pointerDown = false;
  bool m_selected = false;
  Color m_tint = Color::White();
  Color m_fadeFrom = Color::White();
  Color m_fadeTo = Color::White();
  float m_fadeElapsed = 0, m_fadeDuration = 0;
  Handle<Graphic> m_tinted;  // the graphic last tinted, cleared when targetGraphic changes
};

}  // namespace engine
