#pragma once
// Sprite: a rectangle of a UiTextures entry that an Image shows. uv is in 0..1 of the texture
// (v = 0 at its first row); pixelSize is the sprite's natural size in pixels; border is the part
// of each edge that a sliced Image keeps unstretched (pixels of the sprite, for nine-slicing
// panels); pixelsPerUnit says how many of those pixels make one canvas unit (2 for an image drawn
// at twice the resolution it is shown at, so it stays crisp on dense screens).
//
// From files: a PNG (8-bit grey, grey+alpha, RGB or RGBA; stored as RGBA8) is decoded with
// LoadImageFile, or when content sets image and the asset is enabled. RegisterSpriteLoader makes
// Resources read every *.png of a folder as a sprite named after the file (without extension):
//   engine::Sprite::RegisterSpriteLoader();                     // once, at start-up
//   auto icons = engine::Resources::LoadAll<engine::Sprite>("sprites");
// A bad file is reported with its path and what is wrong and gives no sprite (content sprites keep
// the white texel, so an Image shows plain colour).
//
// Lifetime: an asset (lives while its owner keeps it; Images hold it by Handle and draw plain
// colour once it is gone). Decoded textures stay in UiTextures for the process, shared by every
// world.
// Threading: main thread only.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Vector.h"
#include "engine/rendering/UiDrawList.h"
#include "engine/rendering/UiRect.h"

namespace engine {

struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;  // pixels of the sprite, >= 0
  constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite : public Asset {
 public:
  Sprite() = default;
  Sprite(std::string name, int textureId, UiRect uvRect = {0, 0, 1, 1}, Vec2 sizeInPixels = {})
      : Asset(std::move(name)), texture(textureId), uv(uvRect), pixelSize(sizeInPixels) {}

  int texture = kWhiteTexture;
  UiRect uv{0, 0, 1, 1};
  Vec2 pixelSize;
  SpriteBorder border;
  float pixelsPerUnit = 1;  // > 0; other values act as 1
  // Content path of a PNG (relative to the content root), decoded when the asset is enabled.
  std::string image;

  // Natural size in canvas units (pixelSize / pixelsPerUnit).
  Vec2 unitSize() const;
  // The border in canvas units, each edge clamped to 0..its side of the sprite.
  SpriteBorder unitBorder() const;

  // Decodes path into a new texture and points this sprite at all of it. False with a message
  // in error (naming the file) when it cannot be read or is not an image; the sprite is unchanged.
  bool LoadImageFile(const std::filesystem::path& path, std::string& error);
  // A sprite for every *.png directly in the folders Resources loads (see above).
  static void RegisterSpriteLoader();

  void OnEnabled() override;
};

}  // namespace engine
