#include "engine/rendering/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  m_mesh = std::move(mesh);
  m_localBounds = m_mesh ? m_mesh->ComputeBounds() : Bounds{};
}

Bounds MeshRenderer::worldBounds() const {
  if (!attached()) return m_localBounds;
  return TransformBounds(Mat4::LocalToWorld(transform()), m_localBounds);
}

Bounds TransformBounds(const Mat4& m, const Bounds& local) {
  // The box of a transformed box: centre moves as a point, half-size by the absolute linear part.
  Vec3 c = m.MultiplyPoint3x4(local.center);
  Vec3 e = local.extents;
  Vec3 out{std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
           std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
           std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z};
  return {c, out};
}

}  // namespace engine
