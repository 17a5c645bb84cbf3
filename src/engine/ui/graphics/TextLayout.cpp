/*
 * Turns decoded text into positioned glyphs in two stages. LayoutText splits the text at newlines
 * and BreakParagraph cuts each paragraph into index ranges that fit the width. LayoutText then
 * drops the lines that do not fit the height, aligns the rest as a block, and walks each range
 * with a pen that adds kerning and advances. Ranges are half-open and y grows upwards.
 */
#include "engine/ui/graphics/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphics/Font.h"

namespace engine {

namespace {

struct Range {
  std::size_t first, end;
};

// Kerning counts between characters inside the range, so none carries over from a neighbouring
// line.
float Width(std::u32string_view t, const FontFace& face, std::size_t first, std::size_t end,
            bool trimTrailing) {
  if (trimTrailing)
    while (end > first && (t[end - 1] == U' ' || t[end - 1] == U'\t')) --end;
  float w = 0;
  for (std::size_t i = first; i < end; ++i) {
    w += face.Advance(t[i]);
    if (i + 1 < end) w += face.Kerning(t[i], t[i + 1]);
  }
  return w;
}

void BreakParagraph(std::u32string_view t, const FontFace& face, std::size_t first, std::size_t end,
                    float width, bool wrap, std::vector<Range>& out) {
  // Written as a negation so that a NaN width also means no wrapping, like zero or a negative one.
  if (!wrap || !(width > 0)) {
    out.push_back({first, end});
    return;
  }
  std::size_t lineStart = first;
  std::size_t lastBreak = 0;
  bool haveBreak = false;
  float x = 0;
  for (std::size_t i = first; i < end; ++i) {
    char32_t c = t[i];
    float adv = face.Advance(c) + (i > lineStart ? face.Kerning(t[i - 1], c) : 0.0f);
    // A space never starts a new line, so it may hang past the edge. Requiring i > lineStart
    // leaves at least one character on each line, which keeps very narrow boxes advancing.
    if (i > lineStart && c != U' ' && x + adv > width) {
      if (haveBreak && lastBreak > lineStart) {
        // With width 40 and 10 per character, "aa bb" overflows at the last b: [0,3) goes out and
        // the new line starts at 3, with x recomputed as 10 for the b already passed.
        out.push_back({lineStart, lastBreak});
        lineStart = lastBreak;
      } else {
        out.push_back({lineStart, i});
        lineStart = i;
      }
      haveBreak = false;
      x = Width(t, face, lineStart, i, false);
      // Computed again because c may now open the line, where it takes no kerning.
      adv = face.Advance(c) + (i > lineStart ? face.Kerning(t[i - 1], c) : 0.0f);
    }
    x += adv;
    if (c == U' ') {
      lastBreak = i + 1;
      haveBreak = true;
    }
  }
  out.push_back({lineStart, end});
}

}  // namespace

TextLayoutResult LayoutText(std::u32string_view t, const FontFace& face, const TextLayoutSettings& s) {
  TextLayoutResult result;
  bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  std::vector<Range> lines;
  std::size_t start = 0;
  // Running to t.size() inclusive closes the last paragraph. Empty text gives one empty line, and
  // "a\n" gives two.
  for (std::size_t i = 0; i <= t.size(); ++i) {
    if (i == t.size() || t[i] == U'\n') {
      BreakParagraph(t, face, start, i, s.rect.width, wrap, lines);
      start = i + 1;
    }
  }
  result.totalLines = static_cast<int>(lines.size());
  float spacing = std::isfinite(s.lineSpacing) && s.lineSpacing > 0 ? s.lineSpacing : 1.0f;
  float lineHeight = face.lineHeight() * spacing;
  std::size_t shown = lines.size();
  if (s.verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0) {
    // A little slack so a box sized exactly to its lines keeps the last one despite rounding.
    auto fit = static_cast<std::size_t>(std::max(0.0f, std::floor((s.rect.height + 0.01f) / lineHeight)));
    if (fit < shown) {
      shown = fit;
      result.truncated = true;
    }
  }
  // Alignment uses the lines that are shown, not all of them.
  float block = static_cast<float>(shown) * lineHeight;
  result.height = block;
  // Relies on the order of TextAnchor: MiddleRight is 5, so row 1 and column 2. For a middle row,
  // height 100 and block 40 put the top at 70 above the rectangle's y.
  int row = static_cast<int>(s.alignment) / 3, column = static_cast<int>(s.alignment) % 3;
  float top = row == 0   ? s.rect.yMax()
              : row == 1 ? s.rect.y + (s.rect.height + block) * 0.5f
                         : s.rect.y + block;
  for (std::size_t l = 0; l < shown; ++l) {
    const Range& r = lines[l];
    // Trailing blanks are left out so they do not shift centred or right-aligned lines, though
    // they still get glyph entries below.
    float lw = Width(t, face, r.first, r.end, true);
    float x = column == 0   ? s.rect.x
              : column == 1 ? s.rect.x + (s.rect.width - lw) * 0.5f
                            : s.rect.xMax() - lw;
    float baseline = top - face.ascent() - static_cast<float>(l) * lineHeight;
    result.lines.push_back({r.first, r.end, x, baseline, lw});
    result.width = std::max(result.width, lw);
    float pen = x;
    for (std::size_t i = r.first; i < r.end; ++i) {
      if (i > r.first) pen += face.Kerning(t[i - 1], t[i]);
      float adv = face.Advance(t[i]);
      result.glyphs.push_back({t[i], i, pen, baseline, adv, static_cast<int>(l)});
      pen += adv;
    }
  }
  return result;
}

}  // namespace engine
