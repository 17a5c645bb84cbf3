/*
 * Records where a node has been as timed points, and blends width and colour along the trail.
 * PostUpdate passes game time to Sample, which drops old points before it may add one at the end.
 */
#include "engine/rendering/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// With startWidth 0.4 and endWidth 0, fraction 0.25 gives 0.3.
float TrailRenderer::WidthAt(float fraction) const {
  float t = std::clamp(fraction, 0.0f, 1.0f);
  return startWidth + (endWidth - startWidth) * t;
}

void TrailRenderer::Sample(double now) {
  // A time of zero or less gives life 0, which expires the points stored so far and stops new ones
  // below.
  double life = std::max(time, 0.0f);
  auto expired = [&](const TrailPoint& p) { return now - p.time >= life; };
  // Points are in time order, so the expired ones are a prefix.
  auto firstLive = std::find_if_not(m_points.begin(), m_points.end(), expired);
  m_points.erase(m_points.begin(), firstLive);

  if (!emitting || life <= 0 || !attached()) return;
  Vec3 here = transform().position();
  // Distance is measured from the last stored point, not the last frame, so slow movement still
  // adds up to a new point.
  if (m_points.empty() || Distance(here, m_points.back().position) >= std::max(minVertexDistance, 0.0f))
    m_points.push_back({here, now});
}

void TrailRenderer::PostUpdate() {
  Sample(Time::GameTime());
}

const std::vector<TrailRenderer*>& TrailRenderer::allTrails(const World& world) {
  return ComponentList<TrailRenderer>::In(world);
}

Color TrailRenderer::ColorAt(float fraction) const {
  float t = std::clamp(fraction, 0.0f, 1.0f);
  return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
          startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

void TrailRenderer::OnEnabled() {
  m_listed.Join(*this);
}

void TrailRenderer::OnDisabled() {
  m_listed.Leave();
}

}  // namespace engine
