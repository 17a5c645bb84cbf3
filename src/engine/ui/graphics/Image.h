#pragma once
// Image: a sprite, or a plain colour when it has none, stretched over its rectangle and tinted by
// color. Filled images show only fillAmount of it, cut along fillMethod from fillOrigin; HUD bars
// use Horizontal from the left:
//   bar.type = Image::Type::Filled;  bar.SetFillAmount(killed / float(total));   // clamped 0..1
//
// Sliced images (nine-slicing) keep the sprite's border unstretched at the corners and edges and
// stretch only the middle, so one rounded panel sprite serves every panel size; when the rectangle
// is smaller than the two borders together, both shrink in proportion. Sliced ignores the fill.
// preserveAspect (Simple and Filled) draws the sprite at its own aspect ratio, as large as fits,
// centred in the rectangle; SetNativeSize sizes the rectangle to the sprite's unit size.
//
// A filled image is hit by pointers only on its visible part, a preserved-aspect one only on the
// drawn box. Threading: main thread only.

#include "engine/core/Object.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/Sprite.h"

namespace engine {

class Image : public Graphic {
  SPINFORGE_COMPONENT_FULL(Image, "Engine.Image")

 public:
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  enum class FillOrigin { LeftOrBottom = 0, RightOrTop = 1 };

  Handle<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::LeftOrBottom;
  bool preserveAspect = false;

  Image() = default;
  Image(const Image&) = default;

  float fillAmount() const { return m_fillAmount; }
  // Clamped to 0..1; NaN is logged and taken as 0, an infinity is logged and clamped.
  void SetFillAmount(float amount);

  // Sizes the rectangle to the sprite's natural size in canvas units (nothing without a sprite).
  void SetNativeSize();

  void Populate(UiDrawBuilder& builder, const UiMatrix& toScreen, const UiRect& rect) override;
  bool HitsLocalPoint(Vec2 local, const UiRect& rect) const override;

 private:
  // The visible part of rect (local space) and the matching part of the sprite's uv.
  void PopulateSliced(UiDrawBuilder& builder, const UiMatrix& toScreen, const UiRect& rect) const;
  UiRect DrawnRect(const UiRect& r) const;
  void VisiblePart(const UiRect& r, Vec2& p0, Vec2& p1, Vec2& uv0, Vec2& uv1) const;

  float m_fillAmount = 1;
};

}  // namespace engine
