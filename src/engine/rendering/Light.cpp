#include "engine/rendering/Light.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {
std::vector<Light*>& Registry() {
  static std::vector<Light*> lights;
  return lights;
}
}  // namespace

void Light::SetIntensity(float intensity) {
  if (!std::isfinite(intensity)) return;
  m_intensity = std::clamp(intensity, 0.0f, 8.0f);
}

Light* Light::sun() {
  auto& reg = Registry();
  return reg.empty() ? nullptr : reg.front();
}

void Light::OnEnabled() {
  auto& reg = Registry();
  if (std::find(reg.begin(), reg.end(), this) == reg.end()) reg.push_back(this);
}

void Light::OnDisabled() {
  auto& reg = Registry();
  reg.erase(std::remove(reg.begin(), reg.end(), this), reg.end());
}

Light::~Light() {
  OnDisabled();
}

}  // namespace engine
