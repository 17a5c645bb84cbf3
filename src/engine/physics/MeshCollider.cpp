/*
 * Swaps a collider's triangle mesh for a freshly built block of data instead of editing the old
 * one, which copies of the collider may still share.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetVertices(const std::vector<Vec3>& vertices) {
  SetMesh(vertices, m_mesh->triangles);
}

void MeshCollider::SetTriangles(const std::vector<int>& triangles) {
  SetMesh(m_mesh->vertices, triangles);
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  auto mesh = std::make_shared<MeshData>();
  mesh->vertices = std::move(vertices);
  mesh->triangles = std::move(triangles);
  m_mesh = std::move(mesh);
  ShapeChanged();
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  // The description borrows the vectors of the current block, so it must not outlive a SetMesh
  // that drops the block's last owner.
  s.vertices = &m_mesh->vertices;
  s.triangles = &m_mesh->triangles;
  return s;
}

}  // namespace engine
