/*
 * Lays out a string at its font size and draws it with glyph images rasterised at their on-screen
 * size. The laid glyphs are cached under a key of the fields and rectangle, so PrepareGlyphs,
 * Populate and layout() share one result until an input changes. For each frame PrepareGlyphs goes
 * first, with the same matrix and rectangle that Populate will get, so both reach the same raster
 * face. The preferred sizes are measured apart from that cache.
 */
#include "engine/ui/graphics/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/draw/UiDrawBuilder.h"
#include "engine/ui/graphics/Font.h"

namespace engine {

// Leaves out the cached key, flag and layout: a copy works out its own on first use.
Text::Text(const Text& other)
    : Graphic(other),
      text(other.text),
      font(other.font),
      fontSize(other.fontSize),
      alignment(other.alignment),
      horizontalOverflow(other.horizontalOverflow),
      verticalOverflow(other.verticalOverflow),
      lineSpacing(other.lineSpacing) {}

int Text::ClampedSize() const {
  return std::clamp(fontSize, 1, 512);
}

FontFace* Text::face() const {
  return Font::Get(font)->Face(ClampedSize());
}

// The flag comes first because a default key could match by chance. Sizes compare after clamping,
// so going from 600 to 700 keeps the layout, as both count as 512. A NaN line spacing equals
// nothing and forces a new layout on each call.
bool Text::KeyMatches(const UiRect& rect) const {
  const Key& k = *m_key;
  return *m_valid && k.rect == rect && k.fontSize == ClampedSize() && k.alignment == alignment &&
         k.h == horizontalOverflow && k.v == verticalOverflow && k.lineSpacing == lineSpacing &&
         k.text == text && k.font == font;
}

const TextLayoutResult& Text::layout() {
  RectTransform* rt = rectTransform();
  return LayoutIn(rt ? rt->rect() : UiRect{});
}

// The returned reference is to the cache, so a later call with changed inputs overwrites what it
// refers to.
const TextLayoutResult& Text::LayoutIn(const UiRect& rect) {
  if (!KeyMatches(rect)) {
    Key key{text, font, ClampedSize(), alignment, horizontalOverflow, verticalOverflow, lineSpacing, rect};
    TextLayoutSettings s;
    s.rect = key.rect;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    *m_layout = LayoutText(DecodeUtf8(text), *face(), s);
    *m_key = std::move(key);
    *m_valid = true;
  }
  return *m_layout;
}

float Text::preferredWidth() {
  FontFace* f = face();
  float widest = 0;
  std::size_t start = 0;
  // The <= gives empty text, or the empty paragraph after a final newline, one pass. For "AB\nC"
  // the starts are 0, 3 and then 5, which is past size 4 and ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    widest = std::max(widest, f->MeasureLine(std::string_view(text).substr(start, end - start)));
    start = end + 1;
  }
  return widest;
}

float Text::preferredHeight() {
  TextLayoutSettings s;
  RectTransform* rt = rectTransform();
  s.rect = rt ? rt->rect() : UiRect{};
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.lineSpacing = lineSpacing;
  FontFace* f = face();
  TextLayoutResult r = LayoutText(DecodeUtf8(text), *f, s);
  // Three wrapped lines at line height 20 and spacing 1.5 give 90.
  return static_cast<float>(r.totalLines) * f->lineHeight() * (lineSpacing > 0 ? lineSpacing : 1.0f);
}

int Text::RasterSize(const UiMatrix& m) const {
  // Rasterise at the size the glyphs cover on screen, so scaled canvases stay sharp.
  float scale = std::sqrt(std::fabs(m.Determinant()));
  // The root of the determinant is the mean length scale: 2x by 2x gives 4, so 2, and size 14
  // rasterises at 28. A collapsed or non-finite matrix falls back to the plain font size.
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  return std::clamp(static_cast<int>(std::lround(static_cast<float>(ClampedSize()) * scale)), 1, 512);
}

void Text::PrepareGlyphs(const UiMatrix& toScreen, const UiRect& rect) {
  const TextLayoutResult& l = LayoutIn(rect);
  FontFace* raster = Font::Get(font)->Face(RasterSize(toScreen));
  for (const LaidGlyph& g : l.glyphs) raster->Glyph(g.codepoint);
}

void Text::Populate(UiDrawBuilder& builder, const UiMatrix& toScreen, const UiRect& rect) {
  const TextLayoutResult& l = LayoutIn(rect);
  if (l.glyphs.empty()) return;
  FontFace* raster = Font::Get(font)->Face(RasterSize(toScreen));
  // Raster pixels per canvas unit. With a 28 pixel face for size 14 the ratio is 2, so a left
  // bearing of 4 pixels moves the quad 2 units.
  float ratio = static_cast<float>(raster->pixelSize()) / static_cast<float>(ClampedSize());
  for (const LaidGlyph& g : l.glyphs) {
    const GlyphImage* img = raster->Glyph(g.codepoint);
    if (!img) continue;
    // Read after Glyph(), which may have grown the atlas and so changed the divisor for the
    // coordinates.
    float aw = static_cast<float>(raster->atlasWidth()), ah = static_cast<float>(raster->atlasHeight());
    Vec2 p0{g.x + img->left / ratio, g.baseline + (img->top - static_cast<float>(img->height)) / ratio};
    Vec2 p1{g.x + (img->left + static_cast<float>(img->width)) / ratio, g.baseline + img->top / ratio};
    // The quad's lower corner takes the larger atlas y, because image rows run down while layout y
    // runs up.
    Vec2 uv0{static_cast<float>(img->atlasX) / aw, static_cast<float>(img->atlasY + img->height) / ah};
    Vec2 uv1{static_cast<float>(img->atlasX + img->width) / aw, static_cast<float>(img->atlasY) / ah};
    builder.AddQuad(toScreen, p0, p1, uv0, uv1, color, raster->atlasTexture());
  }
}

}  // namespace engine
