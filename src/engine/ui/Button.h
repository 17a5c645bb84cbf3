#pragma once
// Button: calls onClick when a pointer presses and releases on it (see EventSystem for what
// counts as a click) while it is interactable and enabled on an active node.
//
//   button.onClick.Add(*this, [this] { Buy(); }, "Forge.BuyDamageLevel");
//
// Threading: main thread only.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Button : public Component, public IPointerClickHandler {
  SPINFORGE_COMPONENT_FULL(Button, "Engine.Button")

 public:
  bool interactable = true;
  CallbackList<> onClick;

  Button() = default;
  Button(const Button&) = default;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // What a click does; for code and tools that press the button without a pointer.
  void Press();

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
