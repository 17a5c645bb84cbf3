#pragma once
// Material: how a renderer's surface looks. Shared materials are assets (loaded from content or
// created by the art kit and kept for the process); a renderer that wants its own look asks for
// material(), which makes a private copy on first use (see Renderer).
//
//   renderer.material().SetColor(Color{1, 0, 0});   // only this renderer turns red
//   renderer.sharedMaterial()->SetColor(...);        // every renderer using it changes

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace engine {

class Material : public Asset {
 public:
  Material() = default;
  explicit Material(std::string name, Color color = Color::White())
      : Asset(std::move(name)), m_color(color) {}

  // The main colour (linear RGBA, 0..1); alpha below 1 draws blended.
  Color color() const { return m_color; }
  void SetColor(Color color) { m_color = color; }
  // Emission added after lighting (e.g. the whirlwind, coins); black by default.
  Color emission() const { return m_emission; }
  void SetEmission(Color color) { m_emission = color; }
  // Whether lighting applies (false for unlit effects and UI-like world markers).
  bool lit() const { return m_lit; }
  void SetLit(bool lit) { m_lit = lit; }
  // Whether back faces are drawn too. Off by default: closed meshes wound outwards (see Mesh.h)
  // show only their outside, which halves the pixels drawn. Turn it on for open or thin surfaces
  // seen from both sides (a sheet, a flag, a card).
  bool doubleSided() const { return m_doubleSided; }
  void SetDoubleSided(bool doubleSided) { m_doubleSided = doubleSided; }

 private:
  Color m_color = Color::White();
  Color m_emission = Color::Black();
  bool m_lit = true;
  bool m_doubleSided = false;
};

}  // namespace engine
