#pragma once
// Light: a directional light shining along its node's forward (+Z), plus the scene's ambient
// colour. The renderer uses the first enabled light on an active node (the sun); others are
// ignored for now.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Light final : public Component {
  SPINFORGE_COMPONENT_FULL(Light, "Engine.Light")

 public:
  Color color() const { return m_color; }
  void SetColor(Color color) { m_color = color; }
  float intensity() const { return m_intensity; }  // 0..8
  void SetIntensity(float intensity);
  Color ambient() const { return m_ambient; }
  void SetAmbient(Color color) { m_ambient = color; }
  bool shadows() const { return m_shadows; }
  void SetShadows(bool on) { m_shadows = on; }

  // The sun: the first enabled light on an active node, or null.
  static Light* sun();

  Light() = default;
  Light(const Light&) = default;
  ~Light() override;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Color m_color{1.0f, 0.96f, 0.88f, 1.0f};
  float m_intensity = 1.0f;
  Color m_ambient{0.45f, 0.5f, 0.6f, 1.0f};
  bool m_shadows = true;
};

}  // namespace engine
