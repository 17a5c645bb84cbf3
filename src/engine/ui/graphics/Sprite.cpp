/*
 * Decodes image files into textures for sprites and converts sprite measures from pixels to canvas
 * units. LoadImageFile serves two routes: OnEnabled, for a sprite whose image field names a file,
 * and the loader registered with Resources, which makes one sprite per PNG in a folder. Failures
 * come back as text, which OnEnabled logs and the loader collects before going on to the next
 * file.
 */
#include "engine/ui/graphics/Sprite.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/rendering/UiTextures.h"

namespace engine {

namespace {

// 16k pixels a side is beyond any GPU texture limit we target; refusing it early keeps a corrupt
// header from asking for gigabytes.
constexpr int kMaxSide = 16384;

// 2 pixels per unit gives 0.5; zero, negative, infinite and NaN values give 1, NaN because it
// fails the comparison.
float UnitsPerPixel(float pixelsPerUnit) {
  return pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit) ? 1.0f / pixelsPerUnit : 1.0f;
}

}  // namespace

Vec2 Sprite::unitSize() const {
  float k = UnitsPerPixel(pixelsPerUnit);
  return {pixelSize.x * k, pixelSize.y * k};
}

SpriteBorder Sprite::unitBorder() const {
  float k = UnitsPerPixel(pixelsPerUnit);
  // Clamps in pixels, then scales: a border of 40 on a 32-pixel side at 2 pixels per unit becomes
  // 32 * 0.5 = 16. A non-finite edge counts as 0.
  auto edge = [&](float v, float side) {
    return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, std::max(0.0f, side)) * k;
  };
  return {edge(border.left, pixelSize.x), edge(border.bottom, pixelSize.y), edge(border.right, pixelSize.x),
          edge(border.top, pixelSize.y)};
}

bool Sprite::LoadImageFile(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot open the sprite image (check the path and that the file exists)",
                        path.string());
    return false;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    error = fmt::format("{}: the sprite image is empty (re-export it as a PNG)", path.string());
    return false;
  }
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error = fmt::format("{}: the sprite image is too large to read", path.string());
    return false;
  }
  int w = 0, h = 0, channels = 0;
  const int size = static_cast<int>(bytes.size());
  // Reads the dimensions without decoding the pixels, so the side limit is applied before memory
  // for the full image is allocated.
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    error = fmt::format("{}: not a readable image ({}); save it as an 8-bit PNG", path.string(),
                        stbi_failure_reason());
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error = fmt::format("{}: image is {} x {} pixels; sprites must be 1..{} pixels a side", path.string(), w,
                        h, kMaxSide);
    return false;
  }
  // The last argument forces four channels whatever the file holds; the copy of w * h * 4 bytes
  // below depends on it.
  unsigned char* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (!pixels) {
    error = fmt::format("{}: image data is damaged ({}); re-export it as a PNG", path.string(),
                        stbi_failure_reason());
    return false;
  }
  UiTexture t;
  t.name = path.filename().string();
  t.width = w;
  t.height = h;
  t.format = UiTexture::Format::Rgba8;
  t.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  texture = UiTextures::Add(std::move(t));
  uv = {0, 0, 1, 1};
  pixelSize = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

void Sprite::OnEnabled() {
  // A texture other than the white one is kept, so enabling again does not decode the file twice.
  // After a failed load the texture is still white and the next enable tries again.
  if (image.empty() || texture != kWhiteTexture) return;
  std::string error;
  if (!LoadImageFile(Resources::ContentRoot() / image, error))
    Log::Error("Sprite '{}': {}; it draws as plain colour", name(), error);
}

void Sprite::RegisterSpriteLoader() {
  Resources::RegisterLoader("ui-sprites", [](const std::filesystem::path& folder,
                                             std::vector<std::string>& errors) {
    std::vector<std::unique_ptr<Asset>> out;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened ends the loop and yields no sprites
    // instead of throwing.
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
      std::string ext = it->path().extension().string();
      // Lower-casing lets ".PNG" match too; the unsigned char parameter keeps negative values away
      // from tolower.
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      if (ext == ".png" && it->is_regular_file()) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());  // directory order differs between machines
    for (const auto& file : files) {
      auto sprite = std::make_unique<Sprite>();
      sprite->SetName(file.stem().string());
      std::string error;
      if (sprite->LoadImageFile(file, error))
        out.push_back(std::move(sprite));
      else
        errors.push_back(error);
    }
    return out;
  });
}

}  // namespace engine
