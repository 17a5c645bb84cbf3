// Sprites from PNG files (and the messages bad files give), nine-sliced and aspect-kept images in
// the draw list, and placing screen-space markers over world points, behind the camera included.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Resources.h"
#include "engine/rendering/UiTextures.h"
#include "engine/ui/ScreenGeometry.h"
#include "engine/ui/draw/UiRenderer.h"
#include "engine/ui/graphics/Sprite.h"

namespace ui_test {
namespace {

using engine::ScreenPlacement;
using engine::Vec2;
using engine::Vec3;

// A minimal PNG writer (stored deflate blocks), so the test owns its fixtures byte for byte.
std::uint32_t Crc(const std::vector<std::uint8_t>& d, std::size_t from) {
  // Computes the CRC-32 that PNG chunks carry, over the bytes from the given offset to the end of
  // the vector. The register starts as all ones and is inverted again on return, as the PNG format
  // requires.
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < d.size(); ++i) {
    c ^= d[i];
    // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the polynomial
    // is mixed in just when the bit shifted out was 1, with no branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}
// PNG stores its integers most significant byte first, so the shifts run 24, 16, 8, 0 whatever the
// byte order of the machine.
void Be32(std::vector<std::uint8_t>& o, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) o.push_back(static_cast<std::uint8_t>(v >> s));
}
// The length field counts the data alone, while the checksum covers the type and the data. That is
// why start is taken after the length has been written.
void Chunk(std::vector<std::uint8_t>& o, const char* type, const std::vector<std::uint8_t>& data) {
  Be32(o, static_cast<std::uint32_t>(data.size()));
  std::size_t start = o.size();
  o.insert(o.end(), type, type + 4);
  o.insert(o.end(), data.begin(), data.end());
  Be32(o, Crc(o, start));
}
// Expects w * h * 4 bytes of RGBA, top row first, and indexes them without checking.
std::vector<std::uint8_t> Png(int w, int h, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < h; ++y) {
    // Each scanline begins with a filter byte; 0 means the pixels follow unfiltered.
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + y * w * 4, rgba.begin() + (y + 1) * w * 4);
  }
  // The zlib header: deflate with a 32 KB window. Read as one big-endian number the pair must
  // divide by 31, and 0x7801 = 30721 = 31 * 991.
  std::vector<std::uint8_t> z{0x78, 0x01};
  // Adler-32 runs over the uncompressed scanlines, filter bytes included, not over the block
  // headers added below. It starts at a = 1 and is written after the last block with b in the high
  // half.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block has a 16-bit length, hence the cut at 65535 bytes. Its header is a last-block
  // flag, the length low byte first, then the complement of the length. The 3 x 2 image gives 2 *
  // (1 + 12) = 26 raw bytes, so one block headed 01 1A 00 E5 FF.
  for (std::size_t i = 0; i < raw.size(); i += 65535) {
    auto n = static_cast<std::uint16_t>(std::min<std::size_t>(65535, raw.size() - i));
    z.push_back(i + n >= raw.size() ? 1 : 0);
    z.push_back(n & 0xFF);
    z.push_back(n >> 8);
    z.push_back(~n & 0xFF);
    z.push_back((~n >> 8) & 0xFF);
    z.insert(z.end(), raw.begin() + static_cast<long>(i), raw.begin() + static_cast<long>(i + n));
  }
  Be32(z, (b << 16) | a);
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  Be32(ihdr, static_cast<std::uint32_t>(w));
  Be32(ihdr, static_cast<std::uint32_t>(h));
  // Bit depth 8, colour type 6 (RGBA), then the standard compression and filter methods and no
  // interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}
void Write(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  // Binary mode keeps newline bytes from being translated on Windows. The temporary stream closes
  // at the end of the statement, so the file is complete when the function returns.
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SpriteFiles : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The test's name is part of the path, so tests of this fixture do not share a directory.
    root = std::filesystem::temp_directory_path() /
           ("spinforge-sprites-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "sprites");
    engine::Resources::UnloadAll();
    engine::Resources::SetContentRoot(root);
  }
  void TearDown() override {
    engine::Resources::UnloadAll();
    // The content root is reset before its directory is deleted, so it does not stay pointed at a
    // removed path for later tests.
    engine::Resources::SetContentRoot({});
    std::filesystem::remove_all(root);
    UiTest::TearDown();
  }
  std::filesystem::path root;
};

TEST_F(SpriteFiles, PngFilesBecomeSpritesAndBadFilesSayWhatIsWrong) {
  // 3 x 2: red, green, blue / white, clear, grey.
  std::vector<std::uint8_t> px{255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                               255, 255, 255, 255, 0, 0,   0, 0,   128, 128, 128, 255};
  Write(root / "sprites/Coin.png", Png(3, 2, px));
  // Starts like a PNG but departs from the signature at the fifth byte.
  Write(root / "sprites/Broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  Write(root / "sprites/Empty.png", {});
  Write(root / "sprites/notes.txt", {'h', 'i'});
  engine::Sprite::RegisterSpriteLoader();
  auto sprites = engine::Resources::LoadAll<engine::Sprite>("sprites");
  ASSERT_EQ(sprites.size(), 1u);
  const engine::Sprite& coin = *sprites[0];
  EXPECT_EQ(coin.name(), "Coin");
  EXPECT_EQ(coin.pixelSize, (Vec2{3, 2}));
  const engine::UiTexture* t = engine::UiTextures::Find(coin.texture);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->format, engine::UiTexture::Format::Rgba8);
  EXPECT_EQ(t->pixels, px);  // rows from the top, as the file has them
  auto errors = engine::Resources::Errors("sprites");
  // The text file counts neither as a sprite nor as an error. The checks by index also fix the
  // order: Broken before Empty.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Broken.png"), std::string::npos);
  EXPECT_NE(errors[0].find("PNG"), std::string::npos);
  EXPECT_NE(errors[1].find("Empty.png"), std::string::npos);

  // A content sprite with an image path decodes it when enabled; a missing file leaves plain colour.
  engine::Sprite authored;
  authored.image = "sprites/Coin.png";
  authored.OnEnabled();
  EXPECT_NE(authored.texture, engine::kWhiteTexture);
  EXPECT_EQ(authored.pixelSize, (Vec2{3, 2}));
  engine::Sprite missing;
  missing.image = "sprites/Nope.png";
  missing.OnEnabled();
  EXPECT_EQ(missing.texture, engine::kWhiteTexture);
  std::string error;
  EXPECT_FALSE(missing.LoadImageFile(root / "sprites/Nope.png", error));
  EXPECT_NE(error.find("Nope.png"), std::string::npos);
}

// Quads of the first graphic, as (x0, y0, x1, y1) in screen pixels.
std::vector<std::array<float, 4>> Quads(const engine::UiDrawList& l) {
  std::vector<std::array<float, 4>> out;
  // Four vertices make a quad, and vertices 0 and 2 are opposite corners, which is enough to
  // describe an upright rectangle.
  for (std::size_t v = 0; v + 3 < l.vertices.size(); v += 4)
    out.push_back({l.vertices[v].position.x, l.vertices[v].position.y, l.vertices[v + 2].position.x,
                   l.vertices[v + 2].position.y});
  return out;
}

TEST_F(UiTest, SlicedImagesKeepTheirCornersAtAnySize) {
  engine::Sprite panel("Panel", engine::kWhiteTexture, {0, 0, 1, 1}, {40, 40});
  panel.border = {10, 10, 10, 10};
  panel.pixelsPerUnit = 2;  // corners are 5 units
  auto& image = Panel("Box", {0, 0}, {200, 100});
  image.sprite = &panel;
  image.type = engine::Image::Type::Sliced;
  // A width of 200 leaves room for a full 3 x 3 grid. At 8 the two 5-unit borders need 10, so they
  // shrink to 4 each and the middle column vanishes: 2 x 3 = 6. At 10 x 10 the borders just meet,
  // leaving the 4 corners.
  struct Case {
    Vec2 size;
    float corner;  // drawn corner size in pixels
    std::size_t quads;
  } cases[] = {{{200, 100}, 5, 9}, {{8, 100}, 4, 6}, {{10, 10}, 5, 4}};
  for (const Case& c : cases) {
    image.rectTransform()->SetSizeDelta(c.size);
    engine::UiDrawList list;
    engine::BuildUiDrawList(list);
    auto q = Quads(list);
    ASSERT_EQ(q.size(), c.quads) << c.size.x;
    float x0 = 400 - c.size.x / 2, y0 = 300 - c.size.y / 2;
    EXPECT_NEAR(q[0][0], x0, 1e-3f);
    EXPECT_NEAR(q[0][2] - q[0][0], c.corner, 1e-3f);  // lower-left corner keeps its size or shrinks
    EXPECT_NEAR(q[0][1], y0, 1e-3f);
    EXPECT_NEAR(q.back()[2], x0 + c.size.x, 1e-3f);  // the pieces cover the rectangle exactly
    EXPECT_NEAR(q.back()[3], y0 + c.size.y, 1e-3f);
    // Corner texture coordinates: the whole border, never more.
    EXPECT_NEAR(list.vertices[2].uv.x, 0.25f, 1e-4f);
  }
}

// A 20 x 10 sprite in a 100 x 100 box scales by min(5, 10) = 5 to 100 x 50, centred on y 300, so
// it covers 275 to 325.
TEST_F(UiTest, PreserveAspectDrawsAndHitsOnlyTheFittedBox) {
  engine::Sprite icon("Icon", engine::kWhiteTexture, {0, 0, 1, 1}, {20, 10});
  auto& image = Panel("Icon", {0, 0}, {100, 100});
  image.sprite = &icon;
  image.preserveAspect = true;
  engine::UiDrawList list;
  engine::BuildUiDrawList(list);
  auto q = Quads(list);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NEAR(q[0][0], 350, 1e-3f);
  EXPECT_NEAR(q[0][2], 450, 1e-3f);
  EXPECT_NEAR(q[0][1], 275, 1e-3f);
  EXPECT_NEAR(q[0][3], 325, 1e-3f);
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll({400, 340}, hits);
  EXPECT_TRUE(hits.empty()) << "the letterbox above the icon is not the icon";
  events->RaycastAll({400, 320}, hits);
  EXPECT_EQ(hits.size(), 1u);
  image.SetNativeSize();
  EXPECT_EQ(image.rectTransform()->size(), (Vec2{20, 10}));
}

TEST(ScreenPlacementTest, BehindTheCameraIsMirroredBackAndPushedOffScreen) {
  const Vec2 view{800, 600};
  struct Case {
    Vec3 in;
    ScreenPlacement where;
    bool leftOfCentre, belowCentre;
    bool outside;
  } cases[] = {
      {{400, 300, 5}, ScreenPlacement::OnScreen, false, false, false},
      {{800, 0, 5}, ScreenPlacement::OnScreen, false, true, false},  // edges count as on screen
      {{-50, 300, 5}, ScreenPlacement::OffScreen, true, false, true},
      // Behind and to the right: the projection lands on the left; it must point right.
      {{300, 300, -5}, ScreenPlacement::Behind, false, false, true},
      {{500, 400, -5}, ScreenPlacement::Behind, true, true, true},
      {{400, 300, -5}, ScreenPlacement::Behind, false, true, true},  // dead behind: the bottom edge
      {{NAN, 300, 5}, ScreenPlacement::Behind, false, false, false},
  };
  for (const Case& c : cases) {
    ScreenPlacement where;
    Vec3 p = engine::ScreenGeometry::FacingPoint(c.in, view, &where);
    EXPECT_EQ(where, c.where) << c.in.x << "," << c.in.y << "," << c.in.z;
    // The exact centre lies on neither side, so those rows are checked for their placement and the
    // outside flag alone.
    if (c.in.x != 400 || c.in.y != 300) {
      EXPECT_EQ(p.x < 400, c.leftOfCentre) << c.in.x << "," << c.in.y;
      // A point in front at mid-height has no vertical side to compare; one behind is compared
      // even there.
      if (c.in.y != 300 || c.in.z < 0) {
        EXPECT_EQ(p.y < 300, c.belowCentre) << c.in.x << "," << c.in.y;
      }
    }
    // Strict comparisons let a point exactly on an edge, such as (800, 0), count as inside.
    bool outside = p.x < 0 || p.x > view.x || p.y < 0 || p.y > view.y;
    EXPECT_EQ(outside, c.outside) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
}

TEST_F(UiTest, WorldPointsLandInCanvasSpaceThroughTheScaleFactor) {
  canvas->constantScaleFactor = 2;  // 800 x 600 pixels = 400 x 300 canvas units
  auto* canvasRect = canvasNode->GetComponent<engine::RectTransform>();
  Vec2 local;
  EXPECT_EQ(engine::ScreenGeometry::WorldScreenToLocal(*canvasRect, {600, 450, 3}, local),
            ScreenPlacement::OnScreen);
  EXPECT_NEAR(local.x, 100, 1e-3f);  // (600 - 400) / 2 from the canvas centre
  EXPECT_NEAR(local.y, 75, 1e-3f);
  EXPECT_EQ(engine::ScreenGeometry::WorldScreenToLocal(*canvasRect, {300, 300, -2}, local),
            ScreenPlacement::Behind);
  // The canvas is 400 units wide about its centre, so its right edge is at 200.
  EXPECT_GT(local.x, 200) << "behind and to the right ends past the right edge";
}

}  // namespace
}  // namespace ui_test
