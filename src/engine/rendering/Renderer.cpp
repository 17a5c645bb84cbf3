#include "engine/rendering/Renderer.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> renderers;
  return renderers;
}
}  // namespace

Mat4 LocalToWorldMatrix(const Transform& transform) {
  Mat4 m = Mat4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
  for (const Transform* p = transform.parent(); p; p = p->parent())
    m = Mat4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

Renderer::Renderer(const Renderer& other)
    : Component(other),
      m_shared(other.m_shared),
      m_instance(other.m_instance ? std::make_unique<Material>(*other.m_instance) : nullptr),
      m_castShadows(other.m_castShadows) {}

Renderer::~Renderer() {
  Unregister();
}

Material* Renderer::sharedMaterial() const {
  return m_instance ? m_instance.get() : m_shared.Get();
}

void Renderer::SetSharedMaterial(Material* material) {
  m_shared = material;
  m_instance.reset();
}

Material& Renderer::material() {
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
  return mesh && mesh->triangles.size() >= 3 && !mesh->vertices.empty();
}

void Renderer::AppendBoneMatrices(std::vector<Mat4>& out) const {
  out.push_back(LocalToWorldMatrix(transform()));
}

Bounds Renderer::BoundsFromPalette(const Mat4*) const {
  return worldBounds();
}

const std::vector<Renderer*>& Renderer::allRenderers() {
  return Registry();
}

void Renderer::OnEnabled() {
  if (m_registered) return;
  m_registered = true;
  Registry().push_back(this);
}

void Renderer::OnDisabled() {
  Unregister();
}

void Renderer::Unregister() {
  if (!m_registered) return;
  m_registered = false;
  auto& reg = Registry();
  reg.erase(std::remove(reg.begin(), reg.end(), this), reg.end());
}

}  // namespace engine
