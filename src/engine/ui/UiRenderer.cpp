#include "engine/ui/UiRenderer.h"

#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawBuilder.h"
#include "engine/ui/UiTree.h"

namespace engine {

void BuildUiDrawList(UiDrawList& out) {
  out.Clear();
  UiTree::UpdateLayout();
  std::vector<UiElement> elements;
  UiTree::CollectVisible(elements);
  // Every glyph first: an atlas that grows moves no glyph but changes every v coordinate.
  for (const UiElement& e : elements)
    if (auto* text = dynamic_cast<Text*>(e.graphic)) text->PrepareGlyphs(e.toScreen, e.rect);
  UiDrawBuilder builder(out);
  for (const UiElement& e : elements) {
    if (e.alpha <= 0) continue;  // a faded-out group costs no quads
    builder.SetClip(e.clip);
    Color tint = e.graphic->tint();
    tint.a *= e.alpha;
    builder.SetModulate(tint);
    e.graphic->Populate(builder, e.toScreen, e.rect);
  }
}

}  // namespace engine
