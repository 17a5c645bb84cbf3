/*
 * Enabling a light puts it in its world's list and disabling takes it out, so finding the sun is
 * just reading the front of that list.
 */
#include "engine/rendering/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

void Light::SetIntensity(float intensity) {
  // Checked before the clamp, which would let NaN through; infinity is refused too, not cut to 8.
  if (!std::isfinite(intensity)) {
    Log::WarningOnce("Light on '{}': intensity {} is not a number (0..8); the light keeps {}",
                     attached() ? node().name() : std::string("(no node)"), intensity, m_intensity);
    return;
  }
  m_intensity = std::clamp(intensity, 0.0f, 8.0f);
}

Light* Light::sun(const World& world) {
  const auto& lights = ComponentList<Light>::In(world);
  return lights.empty() ? nullptr : lights.front();
}

Light* Light::sun() {
  return Engine::HasCurrent() ? sun(Engine::Current().world()) : nullptr;
}

void Light::OnEnabled() {
  m_listed.Join(*this);
}

void Light::OnDisabled() {
  m_listed.Leave();
}

}  // namespace engine
