#pragma once
// BoxCollider: a box centred on `center`, `size` metres along the node's local axes (before the
// node's world scale). Negative sizes are taken as their magnitude.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  SPINFORGE_COMPONENT_FULL(BoxCollider, "Engine.BoxCollider")

  Vec3 center() const { return m_center; }
  void SetCenter(Vec3 center);
  Vec3 size() const { return m_size; }
  void SetSize(Vec3 size);

  ColliderShape shape() const override;

 private:
  Vec3 m_center;
  Vec3 m_size = Vec3::One();
};

}  // namespace engine
