#pragma once
// CapsuleCollider: a capsule around `center` along the node's local axis `direction` (0 = X,
// 1 = Y, 2 = Z), `height` metres from end to end with the two half-sphere caps included, and
// `radius` metres thick. A height below 2 × radius gives a sphere.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  SPINFORGE_COMPONENT_FULL(CapsuleCollider, "Engine.CapsuleCollider")

  Vec3 center() const { return m_center; }
  void SetCenter(Vec3 center);
  float radius() const { return m_radius; }
  void SetRadius(float radius);  // negative values are taken as 0
  float height() const { return m_height; }
  void SetHeight(float height);  // negative values are taken as 0
  int direction() const { return m_direction; }
  // 0, 1 or 2; anything else is logged and ignored.
  void SetDirection(int axis);

  ColliderShape shape() const override;

 private:
  Vec3 m_center;
  float m_radius = 0.5f;
  float m_height = 2.0f;
  int m_direction = 1;
};

}  // namespace engine
