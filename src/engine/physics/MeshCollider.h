#pragma once
// MeshCollider: a static triangle mesh (ground, buildings), given as vertices in node space and
// three vertex indices per triangle. Only its surface collides: a sphere wholly inside a closed
// mesh touches nothing. It belongs on static colliders or kinematic bodies; on a non-kinematic
// body it is left out of the body's shape (and logged), since a moving concave mesh has no
// reliable contacts. A triangle list whose length is not a multiple of 3 or that names a missing
// vertex is logged when the shape is built and collides with nothing until it is fixed.
//
// Copies made by Instantiate share the mesh data until one of them is given a new mesh.

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
  SPINFORGE_COMPONENT_FULL(MeshCollider, "Engine.MeshCollider")

  const std::vector<Vec3>& vertices() const { return m_mesh->vertices; }
  void SetVertices(const std::vector<Vec3>& vertices);
  const std::vector<int>& triangles() const { return m_mesh->triangles; }
  void SetTriangles(const std::vector<int>& triangles);
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

  ColliderShape shape() const override;

 private:
  struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
  };
  std::shared_ptr<const MeshData> m_mesh = std::make_shared<MeshData>();
};

}  // namespace engine
