// Text metrics and wrapping with the shipped font, and what the draw list holds for images, filled
// bars, texts and masks: the contract the GL pass draws from.
#include "UiFixture.h"
#include "engine/rendering/UiTextures.h"
#include "engine/ui/draw/UiRenderer.h"
#include "engine/ui/graphics/Font.h"
#include "engine/ui/graphics/RectMask.h"
#include "engine/ui/graphics/Text.h"
#include "support/LogCapture.h"

namespace ui_test {
namespace {

using engine::Vec2;

TEST(Fonts, MetricsAreThoseOfTheFontFile) {
  engine::Font* font = engine::Font::Get();
  ASSERT_TRUE(font->loaded()) << "DejaVuSans.ttf is missing";
  engine::FontFace* face = font->Face(20);
  EXPECT_GT(face->ascent(), 14);
  EXPECT_LT(face->descent(), -3);
  EXPECT_NEAR(face->lineHeight(), 20 * 1.164f, 0.5f);
  // Proportional: "W" is wider than "i"; a string measures as its parts plus kerning.
  EXPECT_GT(face->Advance(U'W'), face->Advance(U'i') * 2);
  float ab = face->MeasureLine("AV");
  EXPECT_NEAR(ab, face->Advance(U'A') + face->Advance(U'V') + face->Kerning(U'A', U'V'), 1e-4f);
  EXPECT_NEAR(font->Face(40)->MeasureLine("Hello"), 2 * face->MeasureLine("Hello"), 0.5f);
  // An unknown font falls back to the default rather than drawing nothing.
  EXPECT_TRUE(engine::Font::Get("NoSuchFont")->loaded());
  EXPECT_EQ(engine::Font::Get("DejaVuSansMono")->Face(10)->Advance(U'i'),
            engine::Font::Get("DejaVuSansMono")->Face(10)->Advance(U'W'));
}

TEST(Fonts, EachMissingFontIsReportedOnceHoweverOftenTextsAskForIt) {
  engine::Log::ForgetOnce();
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  for (int frame = 0; frame < 3; ++frame)
    for (const char* name : {"NoSuchFontA", "NoSuchFontB"}) EXPECT_TRUE(engine::Font::Get(name)->loaded());
  ASSERT_EQ(log.lines.size(), 2u) << log.All();
  EXPECT_NE(log.lines[0].find("Font 'NoSuchFontA' was not found"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[1].find("Font 'NoSuchFontB' was not found"), std::string::npos) << log.lines[1];
}

TEST_F(UiTest, TextWrapsToItsWidthAndTruncatesWhatDoesNotFit) {
  auto& rt = Rect("Label", {0, 0}, {120, 200});
  auto& text = rt.node().AddComponent<engine::Text>();
  text.fontSize = 20;
  text.text = "The quick brown fox jumps over the lazy dog";
  const auto& wrapped = text.layout();
  ASSERT_GT(wrapped.lines.size(), 2u);
  for (const auto& line : wrapped.lines) EXPECT_LE(line.width, 120.0f + 1e-3f);
  EXPECT_GT(text.preferredWidth(), 120);
  EXPECT_NEAR(text.preferredHeight(), wrapped.totalLines * text.face()->lineHeight(), 1e-3f);

  rt.SetSizeDelta({120, 50});  // room for two lines of about 23 units
  EXPECT_EQ(text.layout().lines.size(), 2u);
  EXPECT_TRUE(text.layout().truncated);
  text.verticalOverflow = engine::VerticalWrapMode::Overflow;
  EXPECT_EQ(static_cast<int>(text.layout().lines.size()), text.layout().totalLines);

  text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  text.text = "one\ntwo";
  EXPECT_EQ(text.layout().lines.size(), 2u);
  // A word longer than the width breaks between characters instead of running out of the box.
  text.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  text.text = "Supercalifragilisticexpialidocious";
  for (const auto& line : text.layout().lines) EXPECT_LE(line.width, 120.0f + 1e-3f);
}

TEST_F(UiTest, AlignmentPlacesLinesInsideTheRectangle) {
  auto& rt = Rect("Label", {0, 0}, {200, 100});
  auto& text = rt.node().AddComponent<engine::Text>();
  text.text = "Hi";
  text.alignment = engine::TextAnchor::MiddleCenter;
  const auto& mid = text.layout().lines.at(0);
  EXPECT_NEAR(mid.x + mid.width / 2, 0, 1e-3f);
  text.alignment = engine::TextAnchor::LowerRight;
  const auto& low = text.layout().lines.at(0);
  EXPECT_NEAR(low.x + low.width, 100, 1e-3f);
  EXPECT_NEAR(low.baseline + text.face()->descent(), -50, 1e-3f);
}

TEST_F(UiTest, TheDrawListHoldsImagesBarsAndGlyphsInDrawOrder) {
  auto& back = Panel("Back", {0, 0}, {200, 100});
  back.color = {1, 0, 0, 1};
  auto& bar = Panel("Bar", {0, 0}, {200, 20});
  bar.type = engine::Image::Type::Filled;
  bar.SetFillAmount(0.25f);
  auto& label = Rect("Label", {0, 0}, {200, 40}).node().AddComponent<engine::Text>();
  label.text = "Wave 1 / 3";
  auto& hidden = Panel("Hidden", {0, 0}, {10, 10});
  hidden.color.a = 0;

  engine::UiDrawList list;
  engine::BuildUiDrawList(list);
  ASSERT_GE(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].texture, engine::kWhiteTexture);
  EXPECT_EQ(list.commands[0].indexCount, 12u);  // the panel and the bar, merged into one command
  // The panel's quad spans its rectangle in screen pixels with its colour.
  EXPECT_EQ(list.vertices[0].position, (Vec2{300, 250}));
  EXPECT_EQ(list.vertices[2].position, (Vec2{500, 350}));
  EXPECT_EQ(list.vertices[0].color, (engine::Color{1, 0, 0, 1}));
  // The bar is cut to a quarter of its width.
  EXPECT_EQ(list.vertices[4].position, (Vec2{300, 290}));
  EXPECT_EQ(list.vertices[6].position, (Vec2{350, 310}));
  // Then one glyph quad per visible character ("Wave1/3": spaces draw nothing) from an Alpha8 atlas.
  const auto& glyphs = list.commands[1];
  EXPECT_EQ(glyphs.indexCount, 7u * 6u);
  const engine::UiTexture* atlas = engine::UiTextures::Find(glyphs.texture);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->format, engine::UiTexture::Format::Alpha8);
  EXPECT_EQ(atlas->pixels.size(), static_cast<std::size_t>(atlas->width * atlas->height));
  for (std::uint32_t i = glyphs.firstIndex; i < glyphs.firstIndex + glyphs.indexCount; ++i) {
    const auto& v = list.vertices[list.indices[i]];
    EXPECT_GE(v.uv.x, 0);
    EXPECT_LE(v.uv.x, 1);
    EXPECT_GE(v.position.x, 300);
    EXPECT_LE(v.position.x, 500);
  }
  EXPECT_EQ(list.commands.size(), 2u);  // nothing for the transparent panel
  EXPECT_EQ(list.indices.size(), 12u + 42u);
}

TEST_F(UiTest, FillBarsClampTheirAmountAndAreHitOnlyWhereFilled) {
  auto& bar = Panel("Progress", {0, 0}, {200, 20});
  bar.type = engine::Image::Type::Filled;
  const float zero = 0;
  const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-0.2f, 0}, {5 / zero, 1}, {NAN, 0}};
  for (auto [in, out] : cases) {
    bar.SetFillAmount(in);
    EXPECT_EQ(bar.fillAmount(), out) << in;
  }
  bar.SetFillAmount(0.25f);
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll({320, 300}, hits);
  EXPECT_EQ(hits.size(), 1u);
  events->RaycastAll({450, 300}, hits);  // on the empty three quarters
  EXPECT_TRUE(hits.empty());
  bar.fillOrigin = engine::Image::FillOrigin::RightOrTop;
  events->RaycastAll({480, 300}, hits);
  EXPECT_EQ(hits.size(), 1u);
}

TEST_F(UiTest, MasksClipDrawingAndPointers) {
  auto& view = Panel("View", {0, 0}, {100, 100});
  view.node().AddComponent<engine::RectMask>();
  Panel("Row", {0, 100}, {100, 150}, &view.node());  // mostly above the view
  engine::UiDrawList list;
  engine::BuildUiDrawList(list);
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_FALSE(list.commands[0].clip.enabled);
  EXPECT_TRUE(list.commands[1].clip.enabled);
  EXPECT_EQ(list.commands[1].clip.y + list.commands[1].clip.height, 350);
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll({400, 380}, hits);  // on the row, outside the view
  EXPECT_TRUE(hits.empty());
  events->RaycastAll({400, 340}, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].node->name(), "Row");
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
  EXPECT_EQ(engine::DecodeUtf8("a\xC3\xA9"), U"a\u00E9");
  EXPECT_EQ(engine::DecodeUtf8("\xE2\x82"), U"\uFFFD\uFFFD");              // cut short
  EXPECT_EQ(engine::DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");              // over-long '/'
  EXPECT_EQ(engine::DecodeUtf8("\xED\xA0\x80x"), U"\uFFFD\uFFFD\uFFFDx");  // a surrogate
  EXPECT_EQ(engine::DecodeUtf8("\xF0\x9F\x98\x80"), U"\U0001F600");
}

}  // namespace
}  // namespace ui_test
