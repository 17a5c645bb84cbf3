#pragma once
// Graphic: the base of everything a canvas draws (Image, Text). A graphic covers its node's
// RectTransform; it is drawn and hit by UI raycasts while it is enabled on an active node under
// an active canvas. raycastTarget false makes it invisible to pointers (it still draws), so a
// label on a button does not steal the button's presses.
//
// Threading: main thread only.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/rendering/UiRect.h"
#include "engine/ui/UiMatrix.h"

namespace engine {

class Canvas;
class RectTransform;
class UiDrawBuilder;

class Graphic : public Component {
 public:
  Color color = Color::White();  // multiplied with the texture; alpha 0 draws nothing
  bool raycastTarget = true;

  // The colour a control's transition (Selectable) multiplies in, kept apart from color so the
  // authored colour survives; white when no control drives this graphic.
  Color tint() const { return m_tint; }
  void SetTint(Color tint) { m_tint = tint; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // Appends this graphic's quads; rect is its RectTransform's rect as laid out this frame and
  // toScreen maps that rect's space to screen pixels.
  virtual void Populate(UiDrawBuilder& builder, const UiMatrix& toScreen, const UiRect& rect) = 0;
  // Whether a pointer at local (rect's space, already inside rect) hits this graphic.
  virtual bool HitsLocalPoint(Vec2 local, const UiRect& rect) const;

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;

 private:
  Color m_tint = Color::White();
};

}  // namespace engine
