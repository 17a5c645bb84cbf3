/*
 * Takes the look of the library's shared material for one difficulty by copying its colour,
 * emission, lighting and sidedness into this asset.
 */
#include "artkit/ClothingMaterial.h"

#include <algorithm>

#include "artkit/MaterialLibrary.h"
#include "engine/core/Log.h"

namespace artkit {

void ClothingMaterial::Apply() {
  if (difficulty < 0 || difficulty > 3) {
    engine::Log::WarningOnce(
        "ClothingMaterial '{}': difficulty {} is out of range; use 0..3 (NORMAL, MEDIUM, HARD, BOSS). "
        "Using {}.",
        name(), difficulty, std::clamp(difficulty, 0, 3));
    // The clamped value is written back to the field, so 7 becomes 3 and the next Apply finds it
    // in range.
    difficulty = std::clamp(difficulty, 0, 3);
  }
  const engine::Material& kit = *MaterialLibrary::Difficulty(difficulty);
  SetColor(kit.color());
  SetEmission(kit.emission());
  SetLit(kit.lit());
  SetDoubleSided(kit.doubleSided());
}

void ClothingMaterial::OnEnabled() {
  Apply();
}

}  // namespace artkit
