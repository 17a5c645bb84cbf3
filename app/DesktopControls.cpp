#include "DesktopControls.h"

#include <algorithm>

void DesktopControls::Fit(int width, int height) {
  if (width <= 0 || height <= 0 || (width == m_width && height == m_height)) return;
  m_width = width;
  m_height = height;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  m_joystick.SetArea({0, 0}, {w * 0.4f, h * 0.55f});
  m_joystick.SetRadius(std::max(std::min(w, h) * 0.12f, 1.0f));
}
