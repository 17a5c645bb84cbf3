/*
 * Loads TrueType files with stb_truetype and draws their glyphs on demand into one alpha texture
 * per font and pixel size. Font::Get finds or loads a font by name, Face gives its FontFace for a
 * size, and the face measures text and places glyph bitmaps through Glyph and Reserve. Glyph
 * indices, advances and images are cached on first use. A font whose data is absent or unreadable
 * has a null m_info, which the metrics and glyph methods test so that its texts measure zero and
 * draw nothing.
 */
#include "engine/ui/graphics/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/rendering/UiTextures.h"

namespace engine {

// Defined only here, which keeps stb_truetype out of the header. The stb struct points into
// m_data, so those bytes must stay in place as long as the font is used.
struct Font::Info {
  stbtt_fontinfo info;
};

namespace {

// Limits the atlas height only; the width is fixed when the atlas is created.
constexpr int kMaxAtlasSide = 4096;
// Empty pixels to the right of and below each glyph, so that filtering at its edge does not pick
// up a neighbour.
constexpr int kPadding = 1;

// std::less<> lets a string_view be looked up without building a string. Nothing is erased, so
// pointers returned by Get stay valid until the program's statics are destroyed.
std::map<std::string, std::unique_ptr<Font>, std::less<>>& Fonts() {
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
  return fonts;
}

// An empty file counts as a failure, so the search moves on to the next candidate.
bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

// The order is the priority: a name with an extension is first tried as a path, then the content
// folder, then the system folder, so a project's font wins over an installed one.
std::vector<std::filesystem::path> Candidates(std::string_view name) {
  std::vector<std::filesystem::path> out;
  std::filesystem::path asPath(name);
  if (asPath.has_extension()) out.push_back(asPath);
  std::string file = std::string(name) + ".ttf";
  out.push_back(Resources::ContentRoot() / "fonts" / file);
  out.push_back(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file);
  return out;
}

}  // namespace

// Each bad byte becomes one U+FFFD and decoding resumes at the next byte, so damage stays local.
// The bytes E2 82 AC start with 2, then give 2 * 64 + 2 = 130 and 130 * 64 + 44 = 8364, which is
// U+20AC.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Also catches a sequence cut off by the end of the text, before the loop below could read
    // past it.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc >> 6) != 0x2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest code point each length may encode, indexed by extra. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// The reverse of DecodeUtf8, but cp is not checked: a surrogate would be written as three bytes
// that DecodeUtf8 refuses.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

Font::Font(std::string name, std::string path, std::vector<unsigned char> data)
    : m_name(std::move(name)), m_path(std::move(path)), m_data(std::move(data)) {
  if (m_data.empty()) return;
  m_infoStorage = std::make_unique<Info>();
  int offset = stbtt_GetFontOffsetForIndex(m_data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&m_infoStorage->info, m_data.data(), offset)) {
    Log::Error("Font '{}': {} is not a TrueType font; texts using it draw nothing", m_name, m_path);
    m_infoStorage.reset();
    return;
  }
  m_info = &m_infoStorage->info;
}

// Defaulted here, where Info is complete, because m_infoStorage has to delete it.
Font::~Font() = default;

// Does not return null. The first readable file decides: if it is not a TrueType font, the blank
// font is kept under that name and no further candidate is tried.
Font* Font::Get(std::string_view name) {
  if (name.empty()) name = kDefaultName;
  auto& fonts = Fonts();
  if (auto it = fonts.find(name); it != fonts.end()) return it->second.get();
  std::vector<unsigned char> data;
  for (const auto& path : Candidates(name)) {
    if (ReadFile(path, data)) {
      auto font = std::unique_ptr<Font>(new Font(std::string(name), path.string(), std::move(data)));
      Font* raw = font.get();
      fonts.emplace(std::string(name), std::move(font));
      return raw;
    }
  }
  if (name != kDefaultName) {
    // Texts ask for their font every frame: one line per missing name, as the header promises.
    Log::WarningOnce(
        "Font '{}' was not found in {} or /usr/share/fonts/truetype/dejavu; using {}. Add <name>.ttf to "
        "content/fonts/",
        name, (Resources::ContentRoot() / "fonts").string(), kDefaultName);
    // The recursion ends after one step, since the default name skips this branch. The fallback is
    // not stored under the missing name, so a file added later is still found.
    Font* fallback = Get(kDefaultName);
    return fallback;
  }
  Log::Error(
      "Font: DejaVuSans.ttf was not found (install fonts-dejavu-core or add content/fonts/DejaVuSans.ttf); "
      "texts draw nothing");
  // Stored blank under the default name, so the search and the error above are not repeated.
  auto font = std::unique_ptr<Font>(new Font(std::string(name), "", {}));
  Font* raw = font.get();
  fonts.emplace(std::string(name), std::move(font));
  return raw;
}

FontFace* Font::Face(int pixelSize) {
  // Sizes outside the range share the face at its end: 0 gives the 1 px face and 1000 the 512 px
  // one.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto& slot = m_faces[pixelSize];
  if (!slot) slot = std::make_unique<FontFace>(*this, pixelSize);
  return slot.get();
}

FontFace::FontFace(Font& font, int pixelSize) : m_font(font), m_pixelSize(pixelSize) {
  if (!font.m_info) return;
  auto* info = static_cast<stbtt_fontinfo*>(font.m_info);
  // pixelSize is the em size, not the height from ascent to descent. With 2048 units per em, 16 px
  // gives a scale of 1/128, and an ascent of 1900 units becomes about 14.8 px.
  m_scale = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
  m_ascent = static_cast<float>(ascent) * m_scale;
  m_descent = static_cast<float>(descent) * m_scale;
  m_lineGap = static_cast<float>(gap) * m_scale;
}

// Callers must have checked m_info first. Index 0 is the font's missing glyph, and it stays the
// result when U+FFFD is lacking too.
int FontFace::GlyphIndex(char32_t cp) const {
  if (auto it = m_indices.find(cp); it != m_indices.end()) return it->second;
  auto* info = static_cast<stbtt_fontinfo*>(m_font.m_info);
  int index = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
  // A character the font lacks shows as the replacement box rather than vanishing.
  if (index == 0 && cp != U'\uFFFD') index = stbtt_FindGlyphIndex(info, 0xFFFD);
  m_indices.emplace(cp, index);
  return index;
}

float FontFace::Advance(char32_t cp) const {
  if (!m_font.m_info) return 0;
  if (auto it = m_advances.find(cp); it != m_advances.end()) return it->second;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(static_cast<stbtt_fontinfo*>(m_font.m_info), GlyphIndex(cp), &advance, &bearing);
  float a = static_cast<float>(advance) * m_scale;
  m_advances.emplace(cp, a);
  return a;
}

float FontFace::Kerning(char32_t left, char32_t right) const {
  if (!m_font.m_info) return 0;
  auto* info = static_cast<stbtt_fontinfo*>(m_font.m_info);
  return static_cast<float>(stbtt_GetGlyphKernAdvance(info, GlyphIndex(left), GlyphIndex(right))) * m_scale;
}

// Kerning is added between neighbours only, so "AV" measures the advance of A, the kerning of the
// pair and the advance of V. Line breaks get no special treatment.
float FontFace::MeasureLine(std::string_view utf8) const {
  std::u32string cps = DecodeUtf8(utf8);
  float w = 0;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    w += Advance(cps[i]);
    if (i + 1 < cps.size()) w += Kerning(cps[i], cps[i + 1]);
  }
  return w;
}

// Packs glyphs left to right on shelves as tall as their tallest glyph. In an atlas 64 wide,
// glyphs of width 20 land at x = 0, 21 and 42; the next would need 63 + 21 > 64 and opens a new
// shelf. False means there is no room.
bool FontFace::Reserve(int width, int height, int& x, int& y) {
  if (m_atlas == 0) {
    UiTexture t;
    t.name = fmt::format("glyphs {} {}px", m_font.name(), m_pixelSize);
    t.format = UiTexture::Format::Alpha8;
    int side = 64;
    while (side < m_pixelSize * 8 && side < 1024) side *= 2;
    t.width = t.height = side;
    t.pixels.assign(static_cast<std::size_t>(side * side), 0);
    m_atlasWidth = m_atlasHeight = side;
    m_atlas = UiTextures::Add(std::move(t));
  }
  if (width + kPadding > m_atlasWidth) return false;
  if (m_shelfX + width + kPadding > m_atlasWidth) {
    m_shelfY += m_shelfHeight;
    m_shelfX = 0;
    m_shelfHeight = 0;
  }
  while (m_shelfY + height + kPadding > m_atlasHeight) {
    if (m_atlasHeight * 2 > kMaxAtlasSide) return false;
    // Growing downwards keeps every placed glyph's pixel position; only its v coordinate changes.
    UiTexture* t = UiTextures::FindMutable(m_atlas);
    m_atlasHeight *= 2;
    t->height = m_atlasHeight;
    // Rows keep their length, so the resize only appends zeroed rows at the end.
    t->pixels.resize(static_cast<std::size_t>(m_atlasWidth * m_atlasHeight), 0);
    ++t->version;
  }
  x = m_shelfX;
  y = m_shelfY;
  m_shelfX += width + kPadding;
  m_shelfHeight = std::max(m_shelfHeight, height + kPadding);
  return true;
}

const GlyphImage* FontFace::Glyph(char32_t cp) {
  if (!m_font.m_info) return nullptr;
  if (auto it = m_glyphs.find(cp); it != m_glyphs.end()) return &it->second;
  if (m_blank.count(cp)) return nullptr;
  auto* info = static_cast<stbtt_fontinfo*>(m_font.m_info);
  int index = GlyphIndex(cp);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info, index, m_scale, m_scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) {
    // Remembered, so a space or a glyph that found no room is not measured or placed again.
    m_blank[cp] = true;
    return nullptr;
  }
  int ax = 0, ay = 0;
  if (!Reserve(w, h, ax, ay)) {
    Log::WarningOnce(
        "Font '{}': the glyph atlas at {} px is full; further characters draw as nothing. Use fewer distinct "
        "characters or sizes",
        m_font.name(), m_pixelSize);
    m_blank[cp] = true;
    return nullptr;
  }
  // Looked up after Reserve, which may have created the texture or reallocated its pixels.
  UiTexture* t = UiTextures::FindMutable(m_atlas);
  stbtt_MakeGlyphBitmap(info, t->pixels.data() + ay * m_atlasWidth + ax, w, h, m_atlasWidth, m_scale, m_scale,
                        index);
  ++t->version;
  GlyphImage g;
  g.atlasX = ax;
  g.atlasY = ay;
  g.width = w;
  g.height = h;
  g.left = static_cast<float>(x0);
  // The box has y pointing down from the baseline, so y0 is negative above it. With y0 = -12 and
  // y1 = 3, the height is 15 and top is 12.
  g.top = static_cast<float>(-y0);
  return &m_glyphs.emplace(cp, g).first->second;
}

}  // namespace engine
