#pragma once
// Text: a string drawn in its rectangle with a TrueType font (see Font). Fields may be written
// directly; the layout is redone on the next use when any of them, or the rectangle, changed.
//
// Units: fontSize is the em size in canvas units (1..512; out-of-range values are clamped when
// used), lineSpacing a multiple of the font's line height. Defaults: wrap horizontally, truncate
// vertically (lines that do not fit entirely are not shown).
//
//   label.text = "LEVEL 3";
//   float w = label.preferredWidth();   // canvas units for one unwrapped line per paragraph
//
// Threading: main thread only.

#include <string>

#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/TextLayout.h"

namespace engine {

class FontFace;

class Text : public Graphic {
  SPINFORGE_COMPONENT_FULL(Text, "Engine.Text")

 public:
  std::string text;  // UTF-8
  std::string font = "DejaVuSans";
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;

  Text() = default;
  Text(const Text& other);

  void SetText(std::string value) { text = std::move(value); }

  // Width of the widest paragraph on one line, and the height of all lines wrapped to the current
  // width (canvas units).
  float preferredWidth();
  float preferredHeight();

  // The layout in the rectangle's space, current for the fields and the rectangle as they are.
  const TextLayoutResult& layout();
  // The same for a rectangle the caller already knows (the frame's walk).
  const TextLayoutResult& LayoutIn(const UiRect& rect);
  FontFace* face() const;

  void Populate(UiDrawBuilder& builder, const UiMatrix& toScreen, const UiRect& rect) override;
  // Rasterises the glyphs this text will draw, before any text of the frame emits quads, so that
  // an atlas that grows on the way does not leave earlier quads with stale coordinates.
  void PrepareGlyphs(const UiMatrix& toScreen, const UiRect& rect);

 private:
  int ClampedSize() const;
  int RasterSize(const UiMatrix& toScreen) const;

  struct Key {
    std::string text, font;
    int fontSize = 0;
    TextAnchor alignment{};
    HorizontalWrapMode h{};
    VerticalWrapMode v{};
    float lineSpacing = 0;
    UiRect rect;
    bool operator==(const Key&) const = default;
  };
  bool KeyMatches(const UiRect& rect) const;

  NotCopied<Key> m_key;
  NotCopied<bool> m_valid;
  NotCopied<TextLayoutResult> m_layout;
};

}  // namespace engine
