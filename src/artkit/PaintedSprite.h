#pragma once
// PaintedSprite: a sprite asset that paints itself from the UI sprite kit (UiSprites) when it is
// enabled, so content can use the kit's icons and panels without image files:
//
//   { "kind": "assets", "assets": [
//       { "type": "PaintedSprite", "name": "Coin", "fields": { "shape": "Coin", "size": 48 } } ] }
//   ... "sprite": { "asset": "ui/hud.json#Coin" } on an Image
//
// size is the icon's side (or the circle's diameter) in canvas units; thickness is a ring's or
// chevron's line and a panel's outline; cornerRadius is a panel's (all clamped by UiSprites). A
// PaintedSprite with an image path loads the file instead, like any Sprite.
//
// Lifetime: an asset; its texture stays in UiTextures for the process. Threading: main thread.

#include "engine/ui/graphics/Sprite.h"

namespace artkit {

struct UiSpriteImage;

enum class PaintedShape {
  Circle,
  SoftCircle,
  Ring,
  Panel,
  Arrow,
  Chevron,
  Coin,
  Heart,
  Shield,
  VibrationOn,
  VibrationOff
};

class PaintedSprite : public engine::Sprite {
 public:
  PaintedShape shape = PaintedShape::Circle;
  float size = 64;          // canvas units
  float thickness = 4;      // canvas units
  float cornerRadius = 12;  // canvas units, panels only

  // Paints the shape now (OnEnabled does it once); a second call repaints into a new texture.
  void Paint();
  void OnEnabled() override;

  static UiSpriteImage PaintShape(PaintedShape shape, float size, float thickness, float cornerRadius);
};

}  // namespace artkit
