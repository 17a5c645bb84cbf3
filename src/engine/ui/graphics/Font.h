#pragma once
// Font: a TrueType font file, and its faces at given pixel sizes (FontFace) with metrics, kerning
// and a glyph atlas. Text layout reads only metrics, so it is the same with and without a GPU;
// glyph images are rasterised into the face's Alpha8 atlas (a UiTextures entry) when first drawn.
//
// Lookup by name: "DejaVuSans" (the default), "DejaVuSansMono", ... are searched as
// <content>/fonts/<name>.ttf, then /usr/share/fonts/truetype/dejavu/<name>.ttf; a name that is a
// path to a .ttf file is loaded as it is. An unknown name is logged once and the default is used;
// when no font file exists at all, faces have zero metrics and texts draw nothing.
//
//   engine::FontFace* face = engine::Font::Get("DejaVuSans")->Face(14);
//   float width = face->MeasureLine("Hello");   // pixels at 14 px
//
// Lifetime: fonts and faces live for the process and are shared by every engine and world (a
// font file reads the same everywhere, and its atlases are UiTextures entries, process-wide too);
// pointers stay valid. Threading: main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;

// One rasterised glyph: where it sits in the atlas and relative to the pen (pixels, y up).
struct GlyphImage {
  int atlasX = 0, atlasY = 0, width = 0, height = 0;  // pixels in the atlas, rows from the top
  float left = 0, top = 0;  // offset of the image's upper-left corner from the pen on the baseline
};

class FontFace {
 public:
  FontFace(Font& font, int pixelSize);
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int pixelSize() const { return m_pixelSize; }
  // Pixels; descent is negative (below the baseline).
  float ascent() const { return m_ascent; }
  float descent() const { return m_descent; }
  float lineGap() const { return m_lineGap; }
  float lineHeight() const { return m_ascent - m_descent + m_lineGap; }

  // Pixels the pen moves for codepoint, and the kerning adjustment between a pair.
  float Advance(char32_t codepoint) const;
  float Kerning(char32_t left, char32_t right) const;
  // Width of a single line (no wrapping), kerning included.
  float MeasureLine(std::string_view utf8) const;

  // Rasterises on first use; null for a glyph without an image (a space) or no font.
  const GlyphImage* Glyph(char32_t codepoint);
  // The atlas texture (UiTextures id); 0 (the white texel) until the first glyph is drawn.
  int atlasTexture() const { return m_atlas; }
  int atlasWidth() const { return m_atlasWidth; }
  int atlasHeight() const { return m_atlasHeight; }

 private:
  int GlyphIndex(char32_t codepoint) const;
  bool Reserve(int width, int height, int& x, int& y);

  Font& m_font;
  int m_pixelSize;
  float m_scale = 0;
  float m_ascent = 0, m_descent = 0, m_lineGap = 0;
  mutable std::unordered_map<char32_t, float> m_advances;
  mutable std::unordered_map<char32_t, int> m_indices;
  std::unordered_map<char32_t, GlyphImage> m_glyphs;
  std::unordered_map<char32_t, bool> m_blank;
  int m_atlas = 0;
  int m_atlasWidth = 0, m_atlasHeight = 0;
  int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
};

class Font {
 public:
  // The font called name (see the lookup above); never null.
  static Font* Get(std::string_view name = kDefaultName);
  static constexpr std::string_view kDefaultName = "DejaVuSans";

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return m_name; }
  const std::string& path() const { return m_path; }
  bool loaded() const { return m_info != nullptr; }

  // Sizes are clamped to 1..512 pixels.
  FontFace* Face(int pixelSize);

 private:
  friend class FontFace;
  Font(std::string name, std::string path, std::vector<unsigned char> data);

  std::string m_name;
  std::string m_path;
  std::vector<unsigned char> m_data;
  struct Info;
  std::unique_ptr<Info> m_infoStorage;
  void* m_info = nullptr;  // stbtt_fontinfo, kept out of this header
  std::map<int, std::unique_ptr<FontFace>> m_faces;
};

// UTF-8 → codepoints; malformed bytes become U+FFFD, so bad text still shows where it is wrong.
std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace engine
