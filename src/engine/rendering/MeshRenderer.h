#pragma once
// MeshRenderer: draws a shared Mesh at its node with its material.
//
//   auto& r = node.AddComponent<MeshRenderer>();
//   r.SetMesh(artkit::Meshes::Rock());  r.SetSharedMaterial(stone);

#include <memory>

#include "engine/rendering/Mesh.h"
#include "engine/rendering/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
  SPINFORGE_COMPONENT_FULL(MeshRenderer, "Engine.MeshRenderer")

 public:
  const std::shared_ptr<const Mesh>& mesh() const { return m_mesh; }
  void SetMesh(std::shared_ptr<const Mesh> mesh);

  Bounds worldBounds() const override;
  std::shared_ptr<const Mesh> drawMesh() const override { return m_mesh; }

 private:
  std::shared_ptr<const Mesh> m_mesh;
  Bounds m_localBounds;
};

// The world box around a local box carried by an affine matrix (metres).
Bounds TransformBounds(const Mat4& matrix, const Bounds& local);

}  // namespace engine
