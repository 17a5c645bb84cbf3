#pragma once
// UiSprites: the UI's procedural sprite kit. Each call paints one image into an RGBA8 texture
// (straight alpha, rows from the top) from distance functions, so edges are antialiased over
// about one pixel at any size, and returns it with the border a sliced Image needs. Shapes are
// white or grey so an Image's colour tints them (gold coins, red hearts); grey marks detail that
// must stay visible under the tint.
//
// Units: sizes are canvas units; images are painted at kPixelsPerUnit pixels per unit (crisp on
// dense phone screens) and say so in pixelsPerUnit. Sizes are clamped to 2..512 units.
// Directional shapes (arrow, chevron) point along +x; rotate their RectTransform to aim them.
//
//   artkit::UiSpriteImage coin = artkit::UiSprites::Coin(64);
//   artkit::ShowImage(sprite, std::move(coin));   // or author a PaintedSprite in content
//
// Threading: the painters are pure functions (any thread); ShowImage adds to UiTextures (main thread).

#include <string>

#include "engine/rendering/UiTextures.h"
#include "engine/ui/graphics/Sprite.h"

namespace artkit {

struct UiSpriteImage {
  engine::UiTexture texture;    // Rgba8
  engine::SpriteBorder border;  // pixels; non-zero only for nine-sliced shapes
  float pixelsPerUnit = 1;
};

class UiSprites {
 public:
  static constexpr float kPixelsPerUnit = 2;

  // A disc whose alpha falls off over its outer softness fraction (0 = hard edge, 1 = all soft).
  static UiSpriteImage SoftCircle(float diameter, float softness = 0.5f);
  // A circle outline of the given line thickness (units).
  static UiSpriteImage Ring(float diameter, float thickness);
  // A rounded rectangle: white fill and a grey outline of borderWidth units; sliced with the
  // corner radius (plus a pixel) as border, so it stretches to any panel. Painted at the smallest
  // size that holds its corners.
  static UiSpriteImage RoundedPanel(float cornerRadius, float borderWidth);
  // A filled arrow head (triangle) and an open chevron (two strokes), pointing along +x.
  static UiSpriteImage Arrow(float size);
  static UiSpriteImage Chevron(float size, float thickness);
  // Icons, square: a coin with a rim and a mark; a heart; a shield with an inner edge; a phone
  // with vibration waves, crossed out when off.
  static UiSpriteImage Coin(float size);
  static UiSpriteImage Heart(float size);
  static UiSpriteImage Shield(float size);
  static UiSpriteImage Vibration(float size, bool on);
};

// Adds the image to UiTextures and points sprite at all of it, with the image's border and
// resolution (an unnamed image takes the sprite's name).
inline void ShowImage(engine::Sprite& sprite, UiSpriteImage image) {
  sprite.pixelSize = {static_cast<float>(image.texture.width), static_cast<float>(image.texture.height)};
  if (image.texture.name.empty()) image.texture.name = sprite.name();
  sprite.texture = engine::UiTextures::Add(std::move(image.texture));
  sprite.uv = engine::UiRect{0, 0, 1, 1};
  sprite.border = image.border;
  sprite.pixelsPerUnit = image.pixelsPerUnit;
}

}  // namespace artkit
