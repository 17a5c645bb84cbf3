#include "engine/animation/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

const SkinnedMeshData& SkinnedMeshRenderer::mesh() const {
  static const SkinnedMeshData empty;
  return m_mesh ? *m_mesh : empty;
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<const SkinnedMeshData> mesh) {
  m_problemsReported = false;
  if (mesh && mesh->bindPoses.empty() && !m_bones.empty() && attached()) {
    auto bound = std::make_shared<SkinnedMeshData>(*mesh);
    bound->bindPoses = ComputeBindPoses();
    mesh = std::move(bound);
  }
  m_mesh = std::move(mesh);
}

void SkinnedMeshRenderer::SetBones(const std::vector<Handle<Node>>& bones) {
  m_bones = bones;
  m_problemsReported = false;
}

std::vector<Matrix4x4> SkinnedMeshRenderer::ComputeBindPoses() const {
  std::vector<Matrix4x4> poses;
  if (!attached()) return poses;
  const Matrix4x4 meshToWorld = Matrix4x4::LocalToWorld(transform());
  poses.reserve(m_bones.size());
  for (const Handle<Node>& h : m_bones) {
    Node* bone = h.Get();
    poses.push_back(bone ? Matrix4x4::LocalToWorld(bone->transform()).Inverse() * meshToWorld
                         : Matrix4x4::Identity());
  }
  return poses;
}

void SkinnedMeshRenderer::OnCreate() {
  // Content sets the mesh before the node is attached, so bind poses could not be taken then.
  if (m_mesh && m_mesh->bindPoses.empty() && !m_bones.empty()) SetSharedMesh(m_mesh);
  ReportProblemsOnce();
}

void SkinnedMeshRenderer::RemapReferences(const ObjectRemap& remap) {
  for (Handle<Node>& b : m_bones) remap.Apply(b);
  remap.Apply(m_rootBone);
}

void SkinnedMeshRenderer::ReportProblemsOnce() const {
  if (m_problemsReported || !m_mesh) return;
  m_problemsReported = true;
  const std::string where =
      "SkinnedMeshRenderer on '" + (attached() ? node().name() : std::string("(no node)")) + "'";
  for (const std::string& p : m_mesh->Problems(m_bones.size())) Log::Warning(where + ": " + p);
  if (m_mesh->bindPoses.empty() && !m_mesh->vertices.empty())
    Log::Warning(where + ": the mesh has no bind poses and no bones to take them from; it will not deform");
  for (std::size_t i = 0; i < m_bones.size(); ++i)
    if (!m_bones[i].Get())
      Log::Warning(where + ": bone " + std::to_string(i) + " is missing; its influences are ignored");
}

bool SkinnedMeshRenderer::BakeMesh(PosedMesh& out, Space space) const {
  out = PosedMesh{};
  if (!m_mesh || !attached()) return false;
  ReportProblemsOnce();
  const SkinnedMeshData& mesh = *m_mesh;
  const Matrix4x4 meshToWorld = Matrix4x4::LocalToWorld(transform());
  const Matrix4x4 worldToOut = space == Space::World ? Matrix4x4::Identity() : meshToWorld.Inverse();
  const Matrix4x4 meshToOut = worldToOut * meshToWorld;

  // One matrix per bone from mesh space straight to the output space; null entries are unusable.
  std::vector<Matrix4x4> skin(m_bones.size());
  std::vector<bool> usable(m_bones.size(), false);
  for (std::size_t i = 0; i < m_bones.size() && i < mesh.bindPoses.size(); ++i) {
    Node* bone = m_bones[i].Get();
    if (!bone) continue;
    skin[i] = worldToOut * Matrix4x4::LocalToWorld(bone->transform()) * mesh.bindPoses[i];
    usable[i] = true;
  }

  const std::size_t n = mesh.vertices.size();
  const bool hasNormals = mesh.normals.size() == n;
  out.vertices.resize(n);
  if (hasNormals) out.normals.resize(n);
  for (std::size_t v = 0; v < n; ++v) {
    Vec3 p{}, nrm{};
    float total = 0;
    if (v < mesh.boneWeights.size()) {
      const BoneWeight& bw = mesh.boneWeights[v];
      for (int s = 0; s < 4; ++s) {
        const float w = bw.weight(s);
        const int b = bw.bone(s);
        if (!(w > 0) || b < 0 || static_cast<std::size_t>(b) >= skin.size() || !usable[b]) continue;
        p += skin[b].MultiplyPoint(mesh.vertices[v]) * w;
        if (hasNormals) nrm += skin[b].MultiplyVector(mesh.normals[v]) * w;
        total += w;
      }
    }
    if (total > 0) {
      out.vertices[v] = p / total;
      if (hasNormals) out.normals[v] = nrm.Normalized();
    } else {
      out.vertices[v] = meshToOut.MultiplyPoint(mesh.vertices[v]);
      if (hasNormals) out.normals[v] = meshToOut.MultiplyVector(mesh.normals[v]).Normalized();
    }
  }
  if (n > 0) {
    out.boundsMin = out.boundsMax = out.vertices[0];
    for (const Vec3& p : out.vertices) {
      out.boundsMin = {std::min(out.boundsMin.x, p.x), std::min(out.boundsMin.y, p.y),
                       std::min(out.boundsMin.z, p.z)};
      out.boundsMax = {std::max(out.boundsMax.x, p.x), std::max(out.boundsMax.y, p.y),
                       std::max(out.boundsMax.z, p.z)};
    }
  }
  return true;
}

}  // namespace engine
