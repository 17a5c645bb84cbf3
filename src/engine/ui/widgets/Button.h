#pragma once
// Button: calls onClick when a pointer presses and releases on it (see EventSystem for what
// counts as a click) while it is interactable (see Selectable: a GroupFade can lock it too).
//
//   button.onClick.Add(*this, [this] { Buy(); }, "Forge.BuyDamageLevel");
//
// Threading: main thread only.

#include "engine/core/CallbackList.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  SPINFORGE_COMPONENT_FULL(Button, "Engine.Button")

 public:
  CallbackList<> onClick;

  Button() = default;
  Button(const Button&) = default;

  // What a click does; for code and tools that press the button without a pointer.
  void Press();

  void OnPointerClick(PointerEventData& eventData) override;
  void RemapReferences(const ObjectRemap& remap) override;
};

}  // namespace engine
