#pragma once
// UiTextures: the process-wide table of images the UI draws with (glyph atlases, sprite sheets,
// the white texel). Back ends look textures up by id each frame and re-upload one whenever its
// version has changed (a glyph atlas grows as new characters are used).
//
// Lifetime: entries live for the process and are shared by every engine and world: they are
// immutable images (or atlases that only grow), their ids are written into draw lists and back
// ends' uploads, and ids are never reused. Threading: main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct UiTexture {
  enum class Format : std::uint8_t { Alpha8, Rgba8 };
  std::string name;
  int width = 0, height = 0;  // pixels
  Format format = Format::Rgba8;
  std::vector<std::uint8_t> pixels;  // rows from the top, tightly packed
  std::uint64_t version = 1;         // bumped on every change of pixels or size
};

class UiTextures {
 public:
  // Adds a texture and returns its id (> 0; id 0 is the white texel, always present).
  static int Add(UiTexture texture);
  // Null for an unknown id.
  static const UiTexture* Find(int id);
  // For the owner of a texture (e.g. a glyph atlas) to change it; bump version after changing.
  static UiTexture* FindMutable(int id);
  static int count();
};

}  // namespace engine
