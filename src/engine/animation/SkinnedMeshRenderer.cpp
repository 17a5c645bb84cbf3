/*
 * Deforms a mesh by its bones in two ways: BakeMesh computes posed vertices on the CPU, while the
 * draw path supplies a GPU mesh and a matrix palette. Both multiply a bone's current world matrix
 * by its bind pose. SetSharedMesh stores the data and drops the draw data, which drawData rebuilds
 * on the next request. AppendBoneMatrices writes the palette and BoundsFromPalette reads it back,
 * so the two must agree on its layout: boneCount() bone entries, then the node's own matrix.
 */
#include "engine/animation/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/animation/WorldMatrixScratch.h"
#include "engine/core/Log.h"
#include "engine/rendering/MeshRenderer.h"

namespace engine {

// Everything here is derived from the bind pose and does not change as bones move. bonePivot and
// boneRadius have one entry per bind pose, which can be more than the palette holds.
struct SkinnedMeshRenderer::DrawData {
  std::shared_ptr<const Mesh> mesh;  // shared by every renderer of the same geometry
  std::vector<Vec3> bonePivot;       // each bone's origin at bind time, mesh space
  std::vector<float> boneRadius;     // metres: how far that bone's vertices lie from its pivot
  Bounds localBounds;                // every vertex, mesh space
  Bounds unweightedBounds;           // vertices that follow the node, mesh space
  bool hasUnweighted = false;
};

namespace {

Bounds BoundsOf(const std::vector<Vec3>& points) {
  if (points.empty()) return {};
  Vec3 lo = points[0], hi = points[0];
  for (const Vec3& p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return Bounds::FromMinMax(lo, hi);
}

// Decides which influences reach the GPU. A NaN weight fails the first comparison and is dropped
// along with zero and negative ones.
bool Usable(int bone, float weight) {
  return weight > 0 && bone >= 0 && bone < Mesh::kMaxBones;
}

std::shared_ptr<const Mesh> MakeGpuMesh(const SkinnedMeshData& data) {
  auto mesh = std::make_shared<Mesh>();
  const std::size_t n = data.vertices.size();
  mesh->name = "skinned mesh";
  mesh->vertices = data.vertices;
  // Normals are taken only when they match the vertices one to one; otherwise the GPU mesh has
  // none.
  if (data.normals.size() == n) mesh->normals = data.normals;
  mesh->triangles = data.triangles;
  mesh->skin.resize(n);
  for (std::size_t v = 0; v < n && v < data.boneWeights.size(); ++v) {
    const BoneWeight& bw = data.boneWeights[v];
    for (int s = 0; s < 4; ++s) {
      const bool usable = Usable(bw.bone(s), bw.weight(s));
      // Index 255 is never a palette bone: it marks an influence the GPU must ignore.
      mesh->skin[v].bones[s] = static_cast<std::uint8_t>(usable ? bw.bone(s) : Mesh::kMaxBones);
      mesh->skin[v].weights[s] = usable ? bw.weight(s) : 0.0f;
    }
  }
  return mesh;
}

// One GPU mesh per geometry, however many renderers draw it (renderers that took their bind poses
// from their own skeleton hold private copies of the data, but the triangles are the same).
std::shared_ptr<const Mesh> SharedGpuMesh(const std::shared_ptr<const SkinnedMeshData>& geometry) {
  // Both pointers are weak so that the cache keeps neither geometry nor mesh alive. The map key is
  // a bare address, which a new object may reuse after the old one is freed; an expired source
  // exposes that case and forces a rebuild.
  struct Entry {
    std::weak_ptr<const SkinnedMeshData> source;
    std::weak_ptr<const Mesh> mesh;
  };
  static std::unordered_map<const SkinnedMeshData*, Entry> cache;
  auto it = cache.find(geometry.get());
  if (it != cache.end() && !it->second.source.expired())
    if (auto mesh = it->second.mesh.lock()) return mesh;
  // Dead entries are swept only when a new mesh is about to be added to a map of more than 64.
  // Live entries stay, so 64 is not a cap.
  if (cache.size() > 64)
    std::erase_if(cache, [](const auto& e) { return e.second.source.expired() || e.second.mesh.expired(); });
  auto mesh = MakeGpuMesh(*geometry);
  cache[geometry.get()] = {geometry, mesh};
  return mesh;
}

std::shared_ptr<const SkinnedMeshRenderer::DrawData> MakeDrawData(const SkinnedMeshData& data,
                                                                  std::shared_ptr<const Mesh> gpu) {
  auto out = std::make_shared<SkinnedMeshRenderer::DrawData>();
  out->mesh = std::move(gpu);
  const std::size_t bones = data.bindPoses.size();
  // The inverse bind pose takes the bone's origin back to mesh space. A bind pose that only
  // translates by (0, -2, 0) gives the pivot (0, 2, 0).
  out->bonePivot.resize(bones);
  for (std::size_t b = 0; b < bones; ++b)
    out->bonePivot[b] = data.bindPoses[b].AffineInverse().MultiplyPoint3x4({});
  out->boneRadius.assign(bones, 0.0f);
  std::vector<Vec3> unweighted;
  for (std::size_t v = 0; v < data.vertices.size(); ++v) {
    bool any = false;
    if (v < data.boneWeights.size()) {
      const BoneWeight& bw = data.boneWeights[v];
      for (int s = 0; s < 4; ++s) {
        const int b = bw.bone(s);
        if (!Usable(b, bw.weight(s)) || static_cast<std::size_t>(b) >= bones) continue;
        any = true;
        // The full distance counts however small the weight is, because other influences may drop
        // out and leave this bone to carry the vertex alone.
        out->boneRadius[b] = std::max(out->boneRadius[b], (data.vertices[v] - out->bonePivot[b]).Length());
      }
    }
    if (!any) unweighted.push_back(data.vertices[v]);
  }
  out->localBounds = BoundsOf(data.vertices);
  out->unweightedBounds = BoundsOf(unweighted);
  out->hasUnweighted = !unweighted.empty();
  return out;
}

}  // namespace

const SkinnedMeshData& SkinnedMeshRenderer::mesh() const {
  static const SkinnedMeshData empty;
  return m_mesh ? *m_mesh : empty;
}

// Taking bind poses needs both bones and a node, so set the bones first. They go into a private
// copy because the given data is shared and const. m_geometry keeps the original pointer, so that
// renderers with different bind poses still find the same GPU mesh in SharedGpuMesh.
void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<const SkinnedMeshData> mesh) {
  m_problemsReported = false;
  m_draw.reset();
  m_geometry = mesh;
  if (mesh && mesh->bindPoses.empty() && !m_bones.empty() && attached()) {
    auto bound = std::make_shared<SkinnedMeshData>(*mesh);
    bound->bindPoses = ComputeBindPoses();
    mesh = std::move(bound);
  }
  m_mesh = std::move(mesh);
}

// Leaves the mesh and its bind poses as they are; only the problem report is rearmed, since the
// bone count and missing bones may differ now.
void SkinnedMeshRenderer::SetBones(const std::vector<Handle<Node>>& bones) {
  m_bones = bones;
  m_problemsReported = false;
}

// Poses are matched to bones by index, so a missing bone still gets an entry, the identity, to
// keep later ones in step. Without a node the result is empty.
std::vector<Mat4> SkinnedMeshRenderer::ComputeBindPoses() const {
  std::vector<Mat4> poses;
  if (!attached()) return poses;
  const Mat4 meshToWorld = Mat4::LocalToWorld(transform());
  poses.reserve(m_bones.size());
  for (const Handle<Node>& h : m_bones) {
    Node* bone = h.Get();
    poses.push_back(bone ? Mat4::LocalToWorld(bone->transform()).AffineInverse() * meshToWorld
                         : Mat4::Identity());
  }
  return poses;
}

void SkinnedMeshRenderer::OnCreate() {
  // Content sets the mesh before the node is attached, so bind poses could not be taken then.
  if (m_mesh && m_mesh->bindPoses.empty() && !m_bones.empty()) SetSharedMesh(m_mesh);
  // Comes after the bind poses are taken, so that a mesh completed just above is not logged as
  // lacking them.
  ReportProblemsOnce();
}

void SkinnedMeshRenderer::RemapReferences(const ObjectRemap& remap) {
  for (Handle<Node>& b : m_bones) remap.Apply(b);
  remap.Apply(m_rootBone);
}

void SkinnedMeshRenderer::ReportProblemsOnce() const {
  if (m_problemsReported || !m_mesh) return;
  // Set before logging, so later bakes and draws stay quiet until SetSharedMesh or SetBones clears
  // it.
  m_problemsReported = true;
  const std::string where = attached() ? node().name() : std::string("(no node)");
  for (const std::string& p : m_mesh->Problems(m_bones.size()))
    Log::Warning("SkinnedMeshRenderer on '{}': {}", where, p);
  if (m_mesh->bindPoses.empty() && !m_mesh->vertices.empty())
    Log::Warning(
        "SkinnedMeshRenderer on '{}': the mesh has no bind poses and no bones to take them from; it "
        "will not deform",
        where);
  for (std::size_t i = 0; i < m_bones.size(); ++i)
    if (!m_bones[i].Get())
      Log::Warning("SkinnedMeshRenderer on '{}': bone {} is missing; its influences are ignored", where, i);
}

bool SkinnedMeshRenderer::BakeMesh(PosedMesh& out, Space space) const {
  out = PosedMesh{};
  if (!m_mesh || !attached()) return false;
  ReportProblemsOnce();
  const SkinnedMeshData& mesh = *m_mesh;
  const Mat4 meshToWorld = Mat4::LocalToWorld(transform());
  const Mat4 worldToOut = space == Space::World ? Mat4::Identity() : meshToWorld.AffineInverse();
  // Used for vertices without a usable influence. In local space the two factors cancel to the
  // identity, up to rounding.
  const Mat4 meshToOut = worldToOut * meshToWorld;

  // One matrix per bone from mesh space straight to the output space; null entries are unusable.
  std::vector<Mat4> skin(m_bones.size());
  std::vector<bool> usable(m_bones.size(), false);
  for (std::size_t i = 0; i < m_bones.size() && i < mesh.bindPoses.size(); ++i) {
    Node* bone = m_bones[i].Get();
    if (!bone) continue;
    // Read from the right: mesh space to the bone's bind space, then to world by the bone's
    // current pose, then to the output space.
    skin[i] = worldToOut * Mat4::LocalToWorld(bone->transform()) * mesh.bindPoses[i];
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
        p += skin[b].MultiplyPoint3x4(mesh.vertices[v]) * w;
        if (hasNormals) nrm += skin[b].MultiplyVector(mesh.normals[v]) * w;
        total += w;
      }
    }
    if (total > 0) {
      // Dividing by the sum makes up for dropped influences. With weights 0.5, 0.3 and 0.2 and the
      // last bone missing, total is 0.8 and the others count as 0.625 and 0.375. Normals need no
      // division, as normalising removes the factor.
      out.vertices[v] = p / total;
      if (hasNormals) out.normals[v] = nrm.Normalized();
    } else {
      out.vertices[v] = meshToOut.MultiplyPoint3x4(mesh.vertices[v]);
      if (hasNormals) out.normals[v] = meshToOut.MultiplyVector(mesh.normals[v]).Normalized();
    }
  }
  if (n > 0) {
    // Seeded from a real vertex, so the box does not stretch to the origin when the mesh lies away
    // from it.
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

// Built on first use, and also reached from the bounds query, so asking for bounds can create the
// GPU mesh. Null means there is no mesh.
const SkinnedMeshRenderer::DrawData* SkinnedMeshRenderer::drawData() const {
  if (!m_mesh) return nullptr;
  if (!m_draw) {
    ReportProblemsOnce();
    m_draw = MakeDrawData(*m_mesh, SharedGpuMesh(m_geometry ? m_geometry : m_mesh));
  }
  return m_draw.get();
}

std::shared_ptr<const Mesh> SkinnedMeshRenderer::drawMesh() const {
  const DrawData* d = drawData();
  return d ? d->mesh : nullptr;
}

// A palette entry needs both a bone and a bind pose and must fit the GPU limit, so the smallest of
// the three counts wins. With 40 bones and 38 bind poses, that is 38 where the limit allows it.
int SkinnedMeshRenderer::boneCount() const {
  if (!m_mesh) return 0;
  return static_cast<int>(std::min({m_bones.size(), m_mesh->bindPoses.size(), std::size_t(Mesh::kMaxBones)}));
}

void SkinnedMeshRenderer::AppendBoneMatrices(std::vector<Mat4>& out) const {
  // Each node on the bones' paths is composed once, whatever order the bones come in.
  thread_local WorldMatrixScratch world;
  // The scratch outlives the call, and its matrices from an earlier call may belong to a pose that
  // has since changed.
  world.Clear();
  const int count = boneCount();
  for (int i = 0; i < count; ++i) {
    Node* bone = m_bones[i].Get();
    if (!bone) {
      Mat4 missing;
      // A zero in the bottom right corner marks the bone as missing; BoundsFromPalette tests for
      // exactly that. The entry is still pushed so that later bones keep their indices.
      missing(3, 3) = 0.0f;
      out.push_back(missing);
      continue;
    }
    out.push_back(world.Of(bone->transform()) * m_mesh->bindPoses[i]);
  }
  // The node's matrix goes last, at index boneCount() of this palette, for vertices that no bone
  // moves.
  out.push_back(world.Of(transform()));
}

// The palette must point at the entries AppendBoneMatrices wrote for this renderer, with bones and
// mesh unchanged since, because the node matrix is located by boneCount().
Bounds SkinnedMeshRenderer::BoundsFromPalette(const Mat4* palette) const {
  const DrawData* d = drawData();
  const int count = boneCount();
  const Mat4& node = palette[count];
  if (!d) return {node.MultiplyPoint3x4({}), {}};
  bool any = false;
  // Influences on bones past the palette are dropped, so their vertices may follow the node.
  bool missing = static_cast<std::size_t>(count) < m_mesh->bindPoses.size();
  Vec3 lo, hi;
  // The first box replaces lo and hi outright, as they hold no meaningful corners before it.
  auto add = [&](Vec3 a, Vec3 b) {
    if (!any) {
      lo = a, hi = b, any = true;
      return;
    }
    lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
  };
  for (int i = 0; i < count; ++i) {
    const Mat4& m = palette[i];
    if (m(3, 3) == 0.0f) {
      missing = true;
      continue;
    }
    const float radius = i < static_cast<int>(d->boneRadius.size()) ? d->boneRadius[i] : 0.0f;
    if (radius <= 0) continue;
    const Vec3 c = m.MultiplyPoint3x4(d->bonePivot[i]);
    // A skinned vertex is a weighted mean of points within each bone's sphere, so the box around
    // the spheres holds it.
    const float scale = std::max({m.MultiplyVector({1, 0, 0}).Length(), m.MultiplyVector({0, 1, 0}).Length(),
                                  m.MultiplyVector({0, 0, 1}).Length()});
    // A radius of 0.5 under a uniform scale of 2 makes a box reaching 1 from the centre along each
    // axis.
    const Vec3 r{radius * scale, radius * scale, radius * scale};
    add(c - r, c + r);
  }
  // Vertices whose bones are all gone follow the node, wherever the mesh puts them.
  if (d->hasUnweighted || missing || count == 0) {
    // Once a bone is missing, the draw data cannot tell which vertices lost their last influence,
    // so the box of the whole mesh is used instead of the unweighted part.
    const Bounds b = TransformBounds(node, missing || count == 0 ? d->localBounds : d->unweightedBounds);
    add(b.min(), b.max());
  }
  if (!any) return {node.MultiplyPoint3x4({}), {}};
  return Bounds::FromMinMax(lo, hi);
}

// Builds a palette just for this query; a caller that already has one can use BoundsFromPalette
// directly.
Bounds SkinnedMeshRenderer::worldBounds() const {
  std::vector<Mat4> palette;
  palette.reserve(static_cast<std::size_t>(boneCount()) + 1);
  AppendBoneMatrices(palette);
  return BoundsFromPalette(palette.data());
}

}  // namespace engine
