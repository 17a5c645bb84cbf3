#pragma once
// SphereCollider: a sphere of `radius` metres around `center` (node space). Under a non-uniform
// node scale the sphere stays round, scaled by the largest axis.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
  SPINFORGE_COMPONENT_FULL(SphereCollider, "Engine.SphereCollider")

  Vec3 center() const { return m_center; }
  void SetCenter(Vec3 center);
  float radius() const { return m_radius; }
  // Negative values are taken as 0 (a point, which still touches what it is inside of).
  void SetRadius(float radius);

  ColliderShape shape() const override;

 private:
  Vec3 m_center;
  float m_radius = 0.5f;
};

}  // namespace engine
