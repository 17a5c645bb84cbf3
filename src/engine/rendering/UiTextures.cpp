/*
 * Keeps the UI's images in one process-wide vector whose index is the texture id, with a white
 * texel put in first so that id 0 exists before anything is added.
 */
#include "engine/rendering/UiTextures.h"

#include <utility>

namespace engine {

namespace {

std::vector<UiTexture>& Table() {
  static std::vector<UiTexture> table = [] {
    std::vector<UiTexture> t;
    UiTexture white;
    white.name = "white";
    white.width = white.height = 1;
    white.format = UiTexture::Format::Rgba8;
    white.pixels = {255, 255, 255, 255};
    t.push_back(std::move(white));
    return t;
  }();
  return table;
}

}  // namespace

// The id is the slot just filled: the first call finds only the white texel and returns 1. The
// push may move the entries, so a pointer from Find or FindMutable must not be held across it.
int UiTextures::Add(UiTexture texture) {
  auto& t = Table();
  t.push_back(std::move(texture));
  return static_cast<int>(t.size()) - 1;
}

const UiTexture* UiTextures::Find(int id) {
  auto& t = Table();
  return id >= 0 && id < static_cast<int>(t.size()) ? &t[static_cast<std::size_t>(id)] : nullptr;
}

UiTexture* UiTextures::FindMutable(int id) {
  // The white texel is shared by every plain-colour quad; nobody may repaint it.
  if (id == 0) return nullptr;
  auto& t = Table();
  return id > 0 && id < static_cast<int>(t.size()) ? &t[static_cast<std::size_t>(id)] : nullptr;
}

int UiTextures::count() {
  return static_cast<int>(Table().size());
}

}  // namespace engine
