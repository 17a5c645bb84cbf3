#pragma once
// Renderer: the base of components that draw something at their node (mesh renderers, skinned
// mesh renderers). Holds the shared material (a weak handle: the material is an asset) and, once
// material() is asked for, a private copy owned by this renderer and destroyed with it.
//
// Enabled renderers on active nodes are listed per world (allRenderers) for the frame builder. A
// derived renderer that overrides OnEnabled or OnDisabled must call the base version.
//
// Lifetime: the private copy lives exactly as long as the renderer. Threading: main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Mat4.h"
#include "engine/rendering/Bounds.h"
#include "engine/rendering/ComponentList.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Mesh.h"

namespace engine {

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);  // a copy shares the material, or copies the private one
  ~Renderer() override;

  // The shared material, or the private copy once there is one. Null when none is set.
  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* material);  // drops the private copy
  // The same, as a reference for content and the console.
  Handle<Material> sharedMaterialRef() const { return m_shared; }
  void SetSharedMaterialRef(Handle<Material> material) { SetSharedMaterial(material.Get()); }
  // This renderer's own copy, made from the shared material (or a white one) on first use.
  Material& material();
  bool hasPrivateMaterial() const { return m_instance != nullptr; }

  bool castShadows() const { return m_castShadows; }
  void SetCastShadows(bool cast) { m_castShadows = cast; }

  // World-space bounds of what it draws now (metres).
  virtual Bounds worldBounds() const = 0;
  // Enabled, on an active node, and with something to draw.
  bool isVisible() const;

  // The geometry to draw; null (or no triangles) draws nothing. Meshes with skin index the bone
  // palette below.
  virtual std::shared_ptr<const Mesh> drawMesh() const = 0;
  // Bones in the palette before the node's own matrix (0 for plain meshes).
  virtual int boneCount() const { return 0; }
  // Appends boneCount() + 1 world matrices: one per bone (mesh space to world, with element
  // (3, 3) set to 0 for a bone that is missing, so its weight is dropped), then the node's
  // local-to-world matrix, which unweighted vertices follow.
  virtual void AppendBoneMatrices(std::vector<Mat4>& out) const;

  // World bounds given the palette AppendBoneMatrices just wrote (saves the frame builder from
  // posing a skeleton twice); the default ignores it and returns worldBounds().
  virtual Bounds BoundsFromPalette(const Mat4* palette) const;

  // Enabled renderers on active nodes of world, in the order they were enabled. Valid until one is
  // enabled, disabled or destroyed.
  static const std::vector<Renderer*>& allRenderers(const World& world);

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Handle<Material> m_shared;
  std::unique_ptr<Material> m_instance;
  bool m_castShadows = true;
  ComponentList<Renderer>::Entry m_listed;
};

}  // namespace engine
