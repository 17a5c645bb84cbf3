#pragma once
// TrailRenderer: the path its node's world position has taken over the last `time` seconds, as a
// list of points for whoever draws the ribbon. It samples in PostUpdate, after the frame's motion,
// adding a point once the node is at least minVertexDistance from the newest one; points older
// than `time` seconds of game time are dropped. While emitting is false no points are added and
// the existing ones still expire.
//
// Units: seconds of scaled game time, metres. Threading: main thread only.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/rendering/ComponentList.h"

namespace engine {

struct TrailPoint {
  Vec3 position;    // world space, metres
  double time = 0;  // game time it was added, seconds
};

class TrailRenderer final : public Component {
  SPINFORGE_COMPONENT_FULL(TrailRenderer, "Engine.TrailRenderer")

 public:
  float time = 5.0f;               // seconds a point lives; 0 or less keeps none
  float startWidth = 1.0f;         // metres at the newest point
  float endWidth = 1.0f;           // metres at the oldest point
  float minVertexDistance = 0.1f;  // metres between points
  bool emitting = true;
  Color startColor = Color::White();  // at the newest point
  Color endColor{1, 1, 1, 0};         // at the oldest point

  TrailRenderer() = default;
  TrailRenderer(const TrailRenderer&) = default;

  // Enabled trails on active nodes of world, in the order they were enabled (for drawing).
  static const std::vector<TrailRenderer*>& allTrails(const World& world);
  // Colour at a point of the trail: fraction 0 is the newest end, 1 the oldest; clamped.
  Color ColorAt(float fraction) const;

  // Drops every point; the next sample starts a new trail at the node.
  void Clear() { m_points.clear(); }
  // Oldest first.
  const std::vector<TrailPoint>& points() const { return m_points; }
  int positionCount() const { return static_cast<int>(m_points.size()); }
  // Width at a point of the trail: fraction 0 is the newest end, 1 the oldest; clamped.
  float WidthAt(float fraction) const;

  // Samples at the given game time (PostUpdate passes the clock's).
  void Sample(double now);

  void OnEnabled() override;
  void OnDisabled() override;
  void PostUpdate() override;

 private:
  std::vector<TrailPoint> m_points;
  ComponentList<TrailRenderer>::Entry m_listed;
};

}  // namespace engine
