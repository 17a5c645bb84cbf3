/*
 * Makes the shared materials on demand. Get and Difficulty each keep a static array of pointers,
 * fill an empty slot on the first request and return the same pointer from then on. The slots are
 * checked and filled without a lock, so calls have to stay on one thread.
 */
#include "artkit/MaterialLibrary.h"

#include <algorithm>
#include <array>
#include <string>

#include "artkit/Palette.h"

namespace artkit {
namespace {

using engine::Color;
using engine::Material;

Material* Make(std::string name, Color color, Color emission = Color::Black(), bool lit = true) {
  // Deliberately never freed: materials live as long as the process, and freeing them during static
  // destruction could outlive the object table they are registered in.
  auto* m = new Material("ArtKit/" + std::move(name), color);
  m->SetEmission(emission);
  m->SetLit(lit);
  return m;
}

// Builds a new material on each call; sharing comes from Get, which calls this once per id and
// stores the result.
Material* Create(ArtMaterial id) {
  using namespace palette;
  switch (id) {
    // clang-format off
    case ArtMaterial::VertexColor: return Make("VertexColor", Color::White());
    case ArtMaterial::Skin: return Make("Skin", Skin());
    case ArtMaterial::Shirt: return Make("Shirt", Shirt());
    case ArtMaterial::Trousers: return Make("Trousers", Trousers());
    case ArtMaterial::Hair: return Make("Hair", Hair());
    // Ivory and Loincloth borrow the palette's Horn and DarkWood, so changing those colours
    // changes these materials too.
    case ArtMaterial::Ivory: return Make("Ivory", Horn());
    case ArtMaterial::Loincloth: return Make("Loincloth", DarkWood());
    case ArtMaterial::Eye: return Make("Eye", Eye(), Color{0.3f, 0.25f, 0.0f, 1});
    case ArtMaterial::BruteSkin: return Make("BruteSkin", BruteSkin());
    case ArtMaterial::RunnerSkin: return Make("RunnerSkin", RunnerSkin());
    case ArtMaterial::BossSkin: return Make("BossSkin", BossSkin());
    // The white base leaves the mesh's vertex colours as they are; only the emission adds a warm
    // tint.
    case ArtMaterial::Coin: return Make("Coin", Color::White(), Color{0.25f, 0.18f, 0.02f, 1});
    case ArtMaterial::Whirlwind:
      return Make("Whirlwind", Color{0.85f, 0.95f, 1.0f, 0.35f}, Color{0.3f, 0.35f, 0.4f, 1}, false);
    case ArtMaterial::WhiteField: return Make("WhiteField", Color{1, 1, 1, 0.3f}, Color::Black(), false);
    case ArtMaterial::Blood: return Make("Blood", Blood());
    case ArtMaterial::Confetti: return Make("Confetti", Color::White(), Color::Black(), false);
    case ArtMaterial::SpawnMarker: return Make("SpawnMarker", Color::White(), Color::Black(), false);
    case ArtMaterial::Count: break;
      // clang-format on
  }
  return Make("Unknown", Color::White());
}

}  // namespace

Material* MaterialLibrary::Get(ArtMaterial id) {
  static std::array<Material*, static_cast<std::size_t>(ArtMaterial::Count)> cache{};
  const auto index = static_cast<std::size_t>(id);
  // A negative id becomes a huge unsigned number, so this one comparison catches both ends, Count
  // included. The fallback id is in range, so the call goes one level deep at most.
  if (index >= cache.size()) return Get(ArtMaterial::VertexColor);
  if (!cache[index]) cache[index] = Create(id);
  return cache[index];
}

Material* MaterialLibrary::Difficulty(int difficulty) {
  static std::array<Material*, palette::kDifficultyCount> cache{};
  static const char* const kNames[] = {"Normal", "Medium", "Hard", "Boss"};
  const int d = std::clamp(difficulty, 0, palette::kDifficultyCount - 1);
  // Both the slot and the name use the clamped index, so 9 yields the same "ArtKit/DifficultyBoss"
  // as 3. kNames needs one entry per difficulty.
  if (!cache[d]) cache[d] = Make(std::string("Difficulty") + kNames[d], palette::Difficulty(d));
  return cache[d];
}

std::vector<Material*> MaterialLibrary::DifficultyMaterials() {
  std::vector<Material*> out;
  // Going through Difficulty fills the shared cache, so these are the same pointers that single
  // lookups return.
  for (int d = 0; d < palette::kDifficultyCount; ++d) out.push_back(Difficulty(d));
  return out;
}

}  // namespace artkit
