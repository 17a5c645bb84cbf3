#pragma once
// InputCaret: the text cursor of an InputField, drawn on the field's text. The field adds it to
// its text node when editing first begins; it draws nothing while the field is not editing.

#include "engine/core/Object.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

class InputField;

class InputCaret : public Graphic {
  SPINFORGE_COMPONENT_FULL(InputCaret, "Engine.InputCaret")

 public:
  Handle<InputField> field;
  float width = 2;  // canvas units

  InputCaret() { raycastTarget = false; }
  InputCaret(const InputCaret&) = default;

  void Populate(UiDrawBuilder& builder, const UiMatrix& toScreen, const UiRect& rect) override;
};

}  // namespace engine
