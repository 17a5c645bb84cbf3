/*
 * Keeps a renderer's material choice and its place in the per-world list. sharedMaterial prefers
 * the private copy, material creates that copy on first call, and setting a shared material
 * discards it. Enabling and disabling join and leave the list that allRenderers returns.
 */
#include "engine/rendering/Renderer.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"

namespace engine {

// m_listed is not copied, so the new renderer joins the list through its own OnEnabled.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      m_shared(other.m_shared),
      m_instance(other.m_instance ? std::make_unique<Material>(*other.m_instance) : nullptr),
      m_castShadows(other.m_castShadows) {}

Renderer::~Renderer() = default;

Material* Renderer::sharedMaterial() const {
  return m_instance ? m_instance.get() : m_shared.Get();
}

void Renderer::SetSharedMaterial(Material* material) {
  m_shared = material;
  m_instance.reset();
}

Material& Renderer::material() {
  // The copy is made once; later edits to the shared material do not reach it.
  if (!m_instance) {
    const Material* shared = m_shared.Get();
    m_instance = shared ? std::make_unique<Material>(*shared) : std::make_unique<Material>("Default");
    m_instance->SetName((shared ? shared->name() : std::string("Default")) + " (Instance)");
  }
  return *m_instance;
}

bool Renderer::isVisible() const {
  if (!attached() || !enabledInTree()) return false;
  std::shared_ptr<const Mesh> mesh = drawMesh();
  // Fewer than three triangle entries cannot form a triangle.
  return mesh && mesh->triangles.size() >= 3 && !mesh->vertices.empty();
}

void Renderer::AppendBoneMatrices(std::vector<Mat4>& out) const {
  out.push_back(Mat4::LocalToWorld(transform()));
}

Bounds Renderer::BoundsFromPalette(const Mat4*) const {
  return worldBounds();
}

const std::vector<Renderer*>& Renderer::allRenderers(const World& world) {
  return ComponentList<Renderer>::In(world);
}

void Renderer::OnEnabled() {
  m_listed.Join(*this);
}

void Renderer::OnDisabled() {
  m_listed.Leave();
}

}  // namespace engine
