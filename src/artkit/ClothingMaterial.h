#pragma once
// ClothingMaterial: a material asset that takes the look of the art kit's enemy clothing for one
// difficulty when it is enabled, so content can hand an enemy its four clothing materials:
//
//   { "kind": "assets", "assets": [
//       { "type": "ClothingMaterial", "name": "Hard", "fields": { "difficulty": 2 } } ] }
//   ... "difficultyMaterials": [ { "asset": "art/materials.json#Normal" }, ... ] on an Enemy
//
// difficulty is 0..3 (NORMAL, MEDIUM, HARD, BOSS); a value outside is said once and clamped. The
// colours are the kit's (Palette.h), so an enemy built with "difficulty" d on its ArtModel and one
// given this material of difficulty d look the same.
//
// Lifetime: an asset. Threading: main thread.

#include "engine/rendering/Material.h"

namespace artkit {

class ClothingMaterial : public engine::Material {
 public:
  int difficulty = 0;  // 0..3

  // Copies the kit's clothing look of difficulty (OnEnabled does it once).
  void Apply();
  void OnEnabled() override;
};

}  // namespace artkit
