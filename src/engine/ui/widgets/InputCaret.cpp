/*
 * Draws the caret as a thin quad on the text beside it, taking the character position from the
 * input field and the place on screen from the text's layout.
 */
#include "engine/ui/widgets/InputCaret.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/draw/UiDrawBuilder.h"
#include "engine/ui/graphics/Font.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/InputField.h"

namespace engine {

void InputCaret::Populate(UiDrawBuilder& builder, const UiMatrix& toScreen, const UiRect& rect) {
  InputField* f = field.Get();
  if (!f || !f->caretVisible()) return;
  auto* text = node().GetComponent<Text>();
  if (!text) return;
  const TextLayoutResult& l = text->LayoutIn(rect);
  FontFace* face = text->face();
  auto caret = static_cast<std::size_t>(f->caretPosition());
  float x = 0, baseline = 0;
  // With no laid-out line the baseline is set one ascent below the rectangle's top, so the caret's
  // top edge meets it.
  if (l.lines.empty()) {
    x = rect.x;
    baseline = rect.yMax() - face->ascent();
  } else {
    x = l.lines.front().x;
    baseline = l.lines.front().baseline;
    for (const LaidGlyph& g : l.glyphs) {
      // Keeps the trailing edge of the last glyph before the caret, so caret 3 after three glyphs
      // lands at the third one's right edge.
      if (g.index < caret) {
        x = g.x + g.advance;
        baseline = g.baseline;
      } else if (g.index == caret) {
        x = g.x;
        baseline = g.baseline;
        break;
      }
    }
  }
  builder.AddQuad(toScreen, {x, baseline + face->descent()}, {x + width, baseline + face->ascent()}, {0, 0},
                  {1, 1}, color.a > 0 ? color : text->color, kWhiteTexture);
}

}  // namespace engine
