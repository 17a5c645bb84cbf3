#include "engine/ui/draw/UiRenderer.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/draw/UiDrawBuilder.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/Text.h"

namespace engine {

namespace {

void Emit(UiDrawBuilder& builder, const UiElement& e) {
  builder.SetClip(e.clip);
  builder.SetPlaneDepth(e.planeDepth);
  Color tint = e.graphic->tint();
  tint.a *= e.alpha;
  builder.SetModulate(tint);
  e.graphic->Populate(builder, e.toScreen, e.rect);
}

// Reused between frames: a few hundred world canvases would otherwise allocate every frame. Kept
// by the world, since the elements point into its canvases.
struct DrawScratch {
  std::vector<UiElement> elements;
};

}  // namespace

void BuildUiDrawList(UiDrawList& out) {
  if (Engine::HasCurrent()) {
    BuildUiDrawList(Engine::Current().world(), out);
  } else {
    out.Clear();
  }
}

void BuildUiDrawList(World& world, UiDrawList& out) {
  out.Clear();
  UiTree::UpdateLayout(world);
  std::vector<UiElement>& elements = world.State<DrawScratch>().elements;
  elements.clear();
  UiTree::CollectVisible(world, elements);
  // Every glyph first: an atlas that grows moves no glyph but changes every v coordinate.
  for (const UiElement& e : elements)
    if (auto* text = dynamic_cast<Text*>(e.graphic)) text->PrepareGlyphs(e.toScreen, e.rect);
  UiDrawBuilder overlay(out);
  for (std::size_t i = 0; i < elements.size();) {
    Canvas* canvas = elements[i].canvas;
    std::size_t end = i;
    while (end < elements.size() && elements[end].canvas == canvas) ++end;
    if (canvas && canvas->isWorldSpace()) {
      UiDrawBuilder panel(out.world, canvas->planeToWorld());
      panel.BeginWorldCanvas(canvas->transform().position(), canvas->sortOrder);
      for (std::size_t k = i; k < end; ++k)
        if (elements[k].alpha > 0) Emit(panel, elements[k]);
      panel.EndWorldCanvas();
    } else {
      for (std::size_t k = i; k < end; ++k)
        if (elements[k].alpha > 0) Emit(overlay, elements[k]);  // a faded-out group costs no quads
    }
    i = end;
  }
}

}  // namespace engine
