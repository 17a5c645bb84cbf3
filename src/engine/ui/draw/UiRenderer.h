#pragma once
// BuildUiDrawList: what the UI looks like now, as a UiDrawList for any back end. Brings layout up
// to date first, then emits every active root canvas (lowest sortOrder first) and its visible
// graphics in hierarchy order: images as quads (plain colour uses kWhiteTexture, filled images are
// cut), texts as glyph quads from their font atlas, RectMasks as clip rectangles. World canvases
// go to out.world, in world metres, one record per canvas that has something to draw; each
// camera's pass picks the ones it sees (FrameBuilder::Build with this list).
//
//   engine::UiDrawList list;
//   engine::BuildUiDrawList(list);   // clears list first
//
// Only the canvases of one world are drawn: the one given, or the current engine's (an empty
// list when no engine is running). Threading: main thread only (the GL pass calls it in the Draw
// phase).

#include "engine/rendering/UiDrawList.h"

namespace engine {

class World;

void BuildUiDrawList(World& world, UiDrawList& out);
void BuildUiDrawList(UiDrawList& out);

}  // namespace engine
