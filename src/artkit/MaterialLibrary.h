#pragma once
// MaterialLibrary: the art kit's shared materials, made on first use and kept for the whole
// process, so every model of a kind draws with one material (the renderer batches them). Never
// delete or rename what it returns; a renderer that needs its own look asks for material().
//
//   renderer.SetSharedMaterial(artkit::MaterialLibrary::Get(artkit::ArtMaterial::VertexColor));
//   enemyBody.SetSharedMaterial(artkit::MaterialLibrary::Difficulty(2));  // HARD
//
// Lifetime: process (the materials are never destroyed), shared by every world like any asset.
// Threading: main thread only.

#include <vector>

#include "engine/rendering/Material.h"

namespace artkit {

enum class ArtMaterial {
  // clang-format off
  VertexColor,  // white and lit: the mesh's own vertex colours show as they are
  Skin,
  Shirt,        // the player's clothing
  Trousers,
  Hair,         // hair, boots, belts, brows: the dark details of characters
  Ivory,        // horns, tusks, claws
  Loincloth,
  Eye,          // monsters' eyes: yellow with a little glow
  BruteSkin,
  RunnerSkin,
  BossSkin,
  Coin,         // gold with a little glow
  Whirlwind,    // translucent white, unlit, glowing
  WhiteField,   // the pale disc under a spinning player: translucent, unlit
  Blood,
  Confetti,     // white, unlit: particles bring their own colours
  SpawnMarker,  // the spawn ring: unlit, so it reads the same under any light
  Count
  // clang-format on
};

class MaterialLibrary {
 public:
  static engine::Material* Get(ArtMaterial id);
  // The clothing material of enemies of difficulty 0..3 (NORMAL, MEDIUM, HARD, BOSS); values
  // outside are clamped. Colours: see Palette.h.
  static engine::Material* Difficulty(int difficulty);
  // The four, indexed by difficulty value: what an enemy's difficultyMaterials list holds.
  static std::vector<engine::Material*> DifficultyMaterials();
};

}  // namespace artkit
