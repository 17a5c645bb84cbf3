/*
 * Gives a sprite asset an image painted in code: PaintShape picks the UiSprites painter, Paint
 * passes the result to ShowImage, and OnEnabled decides whether to paint, load a file or do
 * nothing.
 */
#include "artkit/PaintedSprite.h"

#include "artkit/UiSprites.h"

namespace artkit {

UiSpriteImage PaintedSprite::PaintShape(PaintedShape shape, float size, float thickness, float cornerRadius) {
  switch (shape) {
    case PaintedShape::Circle:
      return UiSprites::SoftCircle(size, 0);
    case PaintedShape::SoftCircle:
      return UiSprites::SoftCircle(size);
    case PaintedShape::Ring:
      return UiSprites::Ring(size, thickness);
    case PaintedShape::Panel:
      return UiSprites::RoundedPanel(cornerRadius, thickness);
    case PaintedShape::Arrow:
      return UiSprites::Arrow(size);
    case PaintedShape::Chevron:
      return UiSprites::Chevron(size, thickness);
    case PaintedShape::Coin:
      return UiSprites::Coin(size);
    case PaintedShape::Heart:
      return UiSprites::Heart(size);
    case PaintedShape::Shield:
      return UiSprites::Shield(size);
    case PaintedShape::VibrationOn:
      return UiSprites::Vibration(size, true);
    case PaintedShape::VibrationOff:
      return UiSprites::Vibration(size, false);
  }
  // Reached only by a value outside the enum. With no default case, compilers can warn when a new
  // shape is not handled above.
  return UiSprites::SoftCircle(size, 0);
}

void PaintedSprite::Paint() {
  ShowImage(*this, PaintShape(shape, size, thickness, cornerRadius));
}

void PaintedSprite::OnEnabled() {
  // A texture other than the white one is kept, and this test comes before the image path is
  // looked at.
  if (texture != engine::kWhiteTexture) return;
  if (!image.empty()) {
    Sprite::OnEnabled();
    return;
  }
  Paint();
}

}  // namespace artkit
