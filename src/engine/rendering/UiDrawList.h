#pragma once
// UiDrawList: what the UI looks like this frame, as textured, coloured triangles in screen pixels,
// ready for any back end to draw in order. Built from every active overlay canvas (lowest sort
// order first, then hierarchy order within a canvas); the GL back end uploads it as one vertex
// buffer and issues one draw per command.
//
// World canvases go to `world` instead: triangles in world metres, one record per canvas with its
// commands and world bounds, so each camera's pass can cull them, order them far to near and
// batch them (FrameBuilder). Their masks are already applied (the triangles are cut), so they
// need no scissor. A vertex with textured = 0 ignores the texture, which lets plain-colour quads
// share a draw with any texture.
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

struct UiWorldVertex {
  Vec3 position;       // world, metres
  Vec2 uv;             // as UiVertex
  Color color;         // multiplied with the texel
  float textured = 1;  // 0: plain colour, the texture is not read
};

struct UiWorldCommand {
  int texture = kWhiteTexture;  // kWhiteTexture when every quad in it is plain colour
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct UiWorldCanvas {
  Vec3 boundsMin, boundsMax;  // world metres, around every vertex the canvas emitted
  Vec3 origin;                // the canvas node's world position (its pivot): distance sorting
  int sortOrder = 0;          // ties at one distance: lower drawn first
  std::uint32_t firstCommand = 0;
  std::uint32_t commandCount = 0;
};

struct UiWorldDrawList {
  std::vector<UiWorldVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiWorldCommand> commands;
  std::vector<UiWorldCanvas> canvases;  // in build order; each camera sorts its own view

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    canvases.clear();
  }
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, three per triangle
  std::vector<UiDrawCommand> commands;
  UiWorldDrawList world;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    world.Clear();
  }
};

}  // namespace engine
