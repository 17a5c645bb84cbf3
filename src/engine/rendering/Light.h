#pragma once
// Light: a directional light shining along its node's forward (+Z), plus the scene's ambient
// colour. The renderer uses the first enabled light on an active node of its world (the sun);
// others are ignored for now.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/rendering/ComponentList.h"

namespace engine {

class Light final : public Component {
  SPINFORGE_COMPONENT_FULL(Light, "Engine.Light")

 public:
  Color color() const { return m_color; }
  void SetColor(Color color) { m_color = color; }
  float intensity() const { return m_intensity; }  // 0..8
  // Clamped to 0..8; a value that is not a number is logged (once per light) and ignored.
  void SetIntensity(float intensity);
  Color ambient() const { return m_ambient; }
  void SetAmbient(Color color) { m_ambient = color; }
  bool shadows() const { return m_shadows; }
  void SetShadows(bool on) { m_shadows = on; }

  // The sun: the first enabled light on an active node of world, or null. Without a world: the
  // current engine's (null without an engine).
  static Light* sun(const World& world);
  static Light* sun();

  Light() = default;
  Light(const Light&) = default;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Color m_color{1.0f, 0.96f, 0.88f, 1.0f};
  float m_intensity = 1.0f;
  Color m_ambient{0.45f, 0.5f, 0.6f, 1.0f};
  bool m_shadows = true;
  ComponentList<Light>::Entry m_listed;
};

}  // namespace engine
