#pragma once
// Renderer: the base of components that draw something at their node (mesh renderers, skinned
// mesh renderers). Holds the shared material (a weak handle: the material is an asset) and, once
// material() is asked for, a private copy owned by this renderer and destroyed with it.
//
// Lifetime: the private copy lives exactly as long as the renderer. Threading: main thread only.

#include <memory>

#include "engine/core/Component.h"
#include "engine/rendering/Bounds.h"
#include "engine/rendering/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);  // a copy shares the material, or copies the private one
  ~Renderer() override;

  // The shared material, or the private copy once there is one. Null when none is set.
  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* material);  // drops the private copy
  // This renderer's own copy, made from the shared material (or a white one) on first use.
  Material& material();
  bool hasPrivateMaterial() const { return m_instance != nullptr; }

  bool castShadows() const { return m_castShadows; }
  void SetCastShadows(bool cast) { m_castShadows = cast; }

  // World-space bounds of what it draws now (metres).
  virtual Bounds worldBounds() const = 0;
  // Enabled, on an active node, and with something to draw.
  bool isVisible() const;

 private:
  Handle<Material> m_shared;
  std::unique_ptr<Material> m_instance;
  bool m_castShadows = true;
};

}  // namespace engine
