#pragma once
// UiDrawList: what the UI looks like this frame, as textured, coloured triangles in screen pixels,
// ready for any back end to draw in order. Built from every active canvas (lowest sort order first,
// then hierarchy order within a canvas); the GL back end uploads it as one vertex buffer and issues
// one draw per command.
//
// Coordinates: screen pixels, (0, 0) at the lower-left, y up. Texture ids name entries of
// UiTextures (kWhiteTexture is a 1×1 white texel: plain colour). Alpha8 textures (glyph atlases)
// give coverage in their single channel; the vertex colour supplies the colour.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace engine {

inline constexpr int kWhiteTexture = 0;

struct UiVertex {
  Vec2 position;  // pixels
  Vec2 uv;        // 0..1 across the texture, v = 0 at the texture's first row
  Color color;    // multiplied with the texel
};

struct UiClipRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, lower-left corner
  bool enabled = false;                       // false: no clipping
};

struct UiDrawCommand {
  int texture = kWhiteTexture;
  UiClipRect clip;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, three per triangle
  std::vector<UiDrawCommand> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

}  // namespace engine
