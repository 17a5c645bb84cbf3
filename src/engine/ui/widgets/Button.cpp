/*
 * Sends pointer clicks and presses made from code through one interactable check before the click
 * callbacks run.
 */
#include "engine/ui/widgets/Button.h"

namespace engine {

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

void Button::RemapReferences(const ObjectRemap& remap) {
  Selectable::RemapReferences(remap);
  onClick.RemapReferences(remap);
}

}  // namespace engine
