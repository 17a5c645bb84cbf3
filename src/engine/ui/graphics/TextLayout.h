#pragma once
// TextLayout: where each character of a text goes inside a rectangle, from font metrics alone
// (no rasterising), so layout is identical with and without a GPU. Units: pixels of the face
// (canvas units when the face's size is the text's font size).
//
// Wrapping breaks after spaces; a word wider than the rectangle breaks between characters. '\n'
// starts a new line. Vertical truncation keeps only the lines that fit entirely.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/rendering/UiRect.h"

namespace engine {

class FontFace;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
  UiRect rect;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;  // multiple of the face's line height
};

struct LaidGlyph {
  char32_t codepoint = 0;
  std::size_t index = 0;  // position in the decoded text
  float x = 0;            // pen position on the baseline
  float baseline = 0;
  float advance = 0;
  int line = 0;
};

struct TextLayoutLine {
  std::size_t first = 0, end = 0;  // decoded indices [first, end)
  float x = 0, baseline = 0, width = 0;
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;
  std::vector<TextLayoutLine> lines;  // shown lines
  int totalLines = 0;                 // before truncation
  float width = 0;                    // widest shown line
  float height = 0;                   // shown lines × line height
  bool truncated = false;
};

TextLayoutResult LayoutText(std::u32string_view text, const FontFace& face,
                            const TextLayoutSettings& settings);

}  // namespace engine
