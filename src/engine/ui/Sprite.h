#pragma once
// Sprite: a rectangle of a UiTextures entry that an Image shows. uv is in 0..1 of the texture
// (v = 0 at its first row); pixelSize is the sprite's natural size in pixels.
//
// Lifetime: an asset (lives while its owner keeps it; Images hold it by Handle and draw plain
// colour once it is gone).

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Vector.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Sprite : public Asset {
 public:
  Sprite() = default;
  Sprite(std::string name, int texture, UiRect uv = {0, 0, 1, 1}, Vec2 pixelSize = {})
      : Asset(std::move(name)), texture(texture), uv(uv), pixelSize(pixelSize) {}

  int texture = kWhiteTexture;
  UiRect uv{0, 0, 1, 1};
  Vec2 pixelSize;
};

}  // namespace engine
