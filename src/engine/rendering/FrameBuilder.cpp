/*
 * Poses the drawable renderers once into m_visible and m_palette, then makes one pass per camera
 * from that shared scratch data. Build runs Begin first, because the screen size must be set
 * before cameras compute their viewports. BuildPass culls, groups and sorts, then writes instance
 * records into the frame, after which AddEffects and AddWorldUi append their geometry. The passes
 * share the frame's texel, vertex and index arrays, and each batch names its own range in them.
 * Effects are rebuilt for each camera because their quads and ribbons turn towards it.
 */
#include "engine/rendering/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Screen.h"
#include "engine/rendering/TrailRenderer.h"
#include "engine/rendering/UiDrawList.h"

namespace engine {
namespace {

// The function-local static keeps one address for good, so m_visible can hold a plain pointer to
// it.
const Material& DefaultMaterial() {
  static const Material white("Default");
  return white;
}

// right and up are half-edges, so the quad measures twice their length. It becomes triangles a-b-d
// and a-d-e, six unindexed vertices whose second field runs from -1 to 1 across the quad.
void PushQuad(std::vector<EffectVertex>& out, Vec3 c, Vec3 right, Vec3 up, Color color) {
  const Vec3 a = c - right - up, b = c + right - up, d = c + right + up, e = c - right + up;
  out.push_back({a, {-1, -1}, color});
  out.push_back({b, {1, -1}, color});
  out.push_back({d, {1, 1}, color});
  out.push_back({a, {-1, -1}, color});
  out.push_back({d, {1, 1}, color});
  out.push_back({e, {-1, 1}, color});
}

// Negative for a matrix that turns clockwise triangles anticlockwise.
float Determinant3x3(const Mat4& m) {
  // Translation plays no part. A scale of (-1, 1, 1) gives -1, while (-1, -1, 1) gives +1 because
  // two flips cancel.
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
         m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

void ReportBadWorldCanvas(std::uint32_t canvas) {
  Log::WarningOnce(
      "world-space UI list: canvas {} names commands, indices or vertices outside the list; "
      "those triangles are left out",
      canvas);
}

// Texel c takes floats 4c to 4c+3 of the matrix data, so texel 2 holds floats 8 to 11.
void WriteMatrix(Texel* out, const Mat4& m) {
  const float* d = m.data();
  for (int c = 0; c < 4; ++c) out[c] = {d[c * 4], d[c * 4 + 1], d[c * 4 + 2], d[c * 4 + 3]};
}

}  // namespace

// Rotating from the current camera's place to the end keeps the others in order: A, B, C, D with B
// current becomes A, C, D, B. A current camera that allCameras does not list changes nothing.
std::vector<Camera*> FrameBuilder::DrawOrder(const World& world) {
  std::vector<Camera*> order = Camera::allCameras(world);
  if (Camera* current = Camera::current(world)) {
    auto it = std::find(order.begin(), order.end(), current);
    if (it != order.end()) std::rotate(it, it + 1, order.end());
  }
  return order;
}

void FrameBuilder::Build(RenderFrame& out, int width, int height, const UiDrawList* ui) {
  if (Engine::HasCurrent()) {
    Build(Engine::Current().world(), out, width, height, ui);
    return;
  }
  // Without an engine the frame still gets its size, UI list and default lighting; only the passes
  // are left out.
  Begin(out, width, height, ui);
  WarnWithoutCameras(true);
}

void FrameBuilder::Begin(RenderFrame& out, int width, int height, const UiDrawList* ui) {
  out.Clear();
  out.ui = ui;
  out.width = std::max(width, 1);
  out.height = std::max(height, 1);
  // Uses the clamped size, so a 0×720 request becomes 1×720 here and in the frame alike. This has
  // to precede BuildPass, whose pixelRect depends on the screen size.
  Screen::SetSize(out.width, out.height);
  out.light = FrameLighting{};
}

void FrameBuilder::WarnWithoutCameras(bool none) {
  // Said once per stretch without cameras: a black picture is otherwise a puzzle.
  if (none && !m_warnedNoCamera)
    Log::Warning(
        "nothing to draw: no enabled camera in the scene; add a Camera component (tagged MainCamera)");
  // Stored on every call, so one frame with a camera rearms the warning: none, none, some, none
  // logs on the first and fourth frames.
  m_warnedNoCamera = none;
}

void FrameBuilder::Build(const World& world, RenderFrame& out, int width, int height, const UiDrawList* ui) {
  Begin(out, width, height, ui);
  if (Light* sun = Light::sun(world)) {
    // Intensity is folded into the light's colour, while ambient is copied unscaled. A world
    // without a sun keeps the defaults set by Begin.
    const float k = sun->intensity();
    const Color c = sun->color();
    out.light.direction = sun->transform().forward().Normalized();
    out.light.color = {c.r * k, c.g * k, c.b * k, 1};
    out.light.ambient = sun->ambient();
    out.light.shadows = sun->shadows();
  }

  // Pose every drawable once per frame, whatever the number of cameras that see it.
  m_visible.clear();
  m_palette.clear();
  for (Renderer* r : Renderer::allRenderers(world)) {
    if (!r->isVisible()) continue;
    Visible v;
    v.renderer = r;
    v.material = r->sharedMaterial();
    if (!v.material) v.material = &DefaultMaterial();
    v.mesh = r->drawMesh();
    v.boneCount = std::clamp(r->boneCount(), 0, Mesh::kMaxBones);
    // An index rather than a pointer, because m_palette can reallocate as later renderers append.
    // Each renderer owns boneCount matrices followed by its node's matrix: with 2 bones starting
    // at 5, the bones are 5 and 6, the node is 7 and the next renderer starts at 8.
    v.palette = static_cast<std::uint32_t>(m_palette.size());
    r->AppendBoneMatrices(m_palette);
    // A renderer that wrote the wrong number of matrices would misread its neighbours' bones.
    m_palette.resize(v.palette + static_cast<std::size_t>(v.boneCount) + 1);
    v.bounds = r->BoundsFromPalette(m_palette.data() + v.palette);
    // Reads the node matrix, which sits just after the bones; with no bones it is the renderer's
    // only entry.
    v.mirrored = Determinant3x3(m_palette[v.palette + v.boneCount]) < 0.0f;
    m_visible.push_back(std::move(v));
  }

  const std::vector<Camera*> cameras = DrawOrder(world);
  WarnWithoutCameras(cameras.empty());
  for (Camera* camera : cameras) BuildPass(world, out, *camera);
}

void FrameBuilder::BuildPass(const World& world, RenderFrame& frame, Camera& camera) {
  const ViewportRect px = camera.pixelRect();
  // A viewport less than a pixel wide or high gets no pass at all.
  if (px.width < 1 || px.height < 1) return;
  // This reference stays valid only while nothing else is added to frame.passes, so the helpers
  // called below must not add passes.
  CameraPass& pass = frame.passes.emplace_back();
  pass.viewport = px;
  pass.clearFlags = camera.clearFlags();
  pass.background = camera.backgroundColor();
  pass.view = camera.worldToCameraMatrix();
  pass.projection = camera.projectionMatrix();
  pass.viewProjection = pass.projection * pass.view;
  pass.position = camera.transform().position();
  const Frustum frustum = camera.frustum();

  // Which batch each visible renderer joins; batches are numbered in first-seen order.
  m_assigned.clear();
  m_batchOf.clear();
  // Indexed like m_visible, not like the batches. Opaque renderers keep 0.
  m_distance.assign(m_visible.size(), 0.0f);
  std::vector<MeshBatch> batches;
  for (std::uint32_t i = 0; i < m_visible.size(); ++i) {
    const Visible& v = m_visible[i];
    if (!frustum.IntersectsBox(v.bounds)) {
      ++pass.culled;
      continue;
    }
    const bool blended = v.material->color().a < 1.0f;
    const bool doubleSided = v.material->doubleSided();
    const bool mirrored = v.mirrored;
    // The low three bits hold the flags and the mesh address sits above them, so a mesh splits
    // into separate batches when these differ. Blended and mirrored together give 1 | 4 = 5.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(v.mesh.get())) << 3) |
        (blended ? 1u : 0u) | (doubleSided ? 2u : 0u) | (mirrored ? 4u : 0u);
    // The value offered is the index the next batch will get; a key already present keeps its old
    // one.
    auto [it, added] = m_batchOf.try_emplace(key, static_cast<std::uint32_t>(batches.size()));
    if (added) {
      MeshBatch& b = batches.emplace_back();
      b.mesh = v.mesh;
      b.boneCount = v.boneCount;
      b.blended = blended;
      b.doubleSided = doubleSided;
      b.mirrored = mirrored;
    }
    // Taken only after the possible emplace_back, which may move the batches.
    MeshBatch& batch = batches[it->second];
    // Two renderers sharing a mesh but disagreeing on bones (bad data) would break the stride.
    if (batch.boneCount != v.boneCount) {
      ++pass.culled;
      continue;
    }
    ++batch.instanceCount;
    m_assigned.emplace_back(i, it->second);
    // Squared distance orders the same as distance and saves the root.
    if (blended) m_distance[i] = (v.bounds.center - pass.position).SqrLength();
  }

  // Blended instances are written farthest first so they composite correctly within a batch.
  std::stable_sort(m_assigned.begin(), m_assigned.end(),
                   [&](const auto& a, const auto& b) { return m_distance[a.first] > m_distance[b.first]; });

  // First lay out a block of texels for each batch, then fill them. All resizing ends before the
  // next loop takes pointers into instanceTexels, since growth would invalidate them.
  std::vector<std::uint32_t> cursor(batches.size());
  for (std::size_t b = 0; b < batches.size(); ++b) {
    batches[b].firstTexel = static_cast<std::uint32_t>(frame.instanceTexels.size());
    cursor[b] = batches[b].firstTexel;
    frame.instanceTexels.resize(frame.instanceTexels.size() +
                                static_cast<std::size_t>(batches[b].instanceCount) *
                                    InstanceStride(batches[b].boneCount));
  }
  for (const auto& [vi, bi] : m_assigned) {
    const Visible& v = m_visible[vi];
    Texel* rec = frame.instanceTexels.data() + cursor[bi];
    // Each batch advances its own cursor, so its records stay contiguous and in sorted order even
    // when m_assigned mixes batches.
    cursor[bi] += InstanceStride(v.boneCount);
    const Color c = v.material->color(), e = v.material->emission();
    rec[0] = {c.r, c.g, c.b, c.a};
    rec[1] = {e.r, e.g, e.b, v.material->lit() ? 1.0f : 0.0f};
    // The loop includes m == boneCount, the node matrix. A record therefore writes 2 + 4 ×
    // (boneCount + 1) texels, 6 without bones and 14 with two, and InstanceStride has to cover
    // that.
    for (int m = 0; m <= v.boneCount; ++m) WriteMatrix(rec + 2 + m * 4, m_palette[v.palette + m]);
  }

  std::vector<float> batchDistance(batches.size(), 0.0f);
  // A batch ranks by its farthest instance: squared distances of 100 and 4 place it ahead of a
  // batch whose only instance is at 49. Opaque batches keep first-seen order.
  for (const auto& [vi, bi] : m_assigned) batchDistance[bi] = std::max(batchDistance[bi], m_distance[vi]);
  std::vector<std::uint32_t> blendedOrder;
  for (std::uint32_t b = 0; b < batches.size(); ++b) {
    if (batches[b].blended)
      blendedOrder.push_back(b);
    else
      pass.opaque.push_back(batches[b]);
  }
  std::stable_sort(blendedOrder.begin(), blendedOrder.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return batchDistance[a] > batchDistance[b]; });
  for (std::uint32_t b : blendedOrder) pass.blended.push_back(batches[b]);

  AddEffects(world, frame, pass, camera);
  AddWorldUi(frame, pass, frustum);
}

// Filters and sorts the canvases for this camera, then copies their sound triangles into the
// frame's index array. The vertices stay in the UI list; only indices are copied.
void FrameBuilder::AddWorldUi(RenderFrame& frame, CameraPass& pass, const Frustum& frustum) {
  if (!frame.ui || frame.ui->world.canvases.empty()) return;
  const UiWorldDrawList& world = frame.ui->world;
  m_worldOrder.clear();
  for (std::uint32_t i = 0; i < world.canvases.size(); ++i) {
    const UiWorldCanvas& c = world.canvases[i];
    // Written as a negated <= so that a NaN bound, which fails any comparison, is skipped too.
    if (!(c.boundsMin.x <= c.boundsMax.x && c.boundsMin.y <= c.boundsMax.y && c.boundsMin.z <= c.boundsMax.z))
      continue;  // nothing emitted, or not finite
    if (!frustum.IntersectsBox(Bounds::FromMinMax(c.boundsMin, c.boundsMax))) continue;
    m_worldOrder.emplace_back((c.origin - pass.position).SqrLength(), i);
  }
  // sortOrder counts only when the squared distances are exactly equal, as for canvases sharing an
  // origin; the higher one then draws later, on top.
  std::stable_sort(m_worldOrder.begin(), m_worldOrder.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return world.canvases[a.second].sortOrder < world.canvases[b.second].sortOrder;
  });
  const auto vertexCount = static_cast<std::uint32_t>(world.vertices.size());
  auto& indices = frame.worldUiIndices;
  for (const auto& [distance, ci] : m_worldOrder) {
    const UiWorldCanvas& c = world.canvases[ci];
    // Only a hand-made list can get here (the UI builder writes sound ones).
    bool bad = false;
    // The first test guards the subtraction against unsigned wrap. With 10 commands, a canvas
    // starting at 8 with 3 commands fails because 3 > 2.
    if (c.firstCommand > world.commands.size() || c.commandCount > world.commands.size() - c.firstCommand) {
      ReportBadWorldCanvas(ci);
      continue;
    }
    ++pass.worldCanvases;
    for (std::uint32_t k = c.firstCommand; k < c.firstCommand + c.commandCount; ++k) {
      const UiWorldCommand& cmd = world.commands[k];
      // A bad range drops the whole command, whereas a bad vertex index below drops just its
      // triangle.
      if (cmd.firstIndex > world.indices.size() || cmd.indexCount > world.indices.size() - cmd.firstIndex ||
          cmd.indexCount % 3 != 0) {
        bad = true;
        continue;
      }
      const auto first = static_cast<std::uint32_t>(indices.size());
      for (std::uint32_t n = 0; n < cmd.indexCount; n += 3) {
        const std::uint32_t* t = world.indices.data() + cmd.firstIndex + n;
        if (t[0] >= vertexCount || t[1] >= vertexCount || t[2] >= vertexCount) {
          bad = true;
          continue;
        }
        indices.insert(indices.end(), {t[0], t[1], t[2]});
      }
      const auto count = static_cast<std::uint32_t>(indices.size()) - first;
      if (count == 0) continue;
      if (!pass.worldUi.empty()) {
        WorldUiBatch& last = pass.worldUi.back();
        // Texture 0 joins any batch, and a batch still at 0 adopts the first real texture.
        // Commands with textures 0, 5, 0, 7 give two batches: 5 for the first three, then 7.
        const bool fits = cmd.texture == 0 || last.texture == 0 || last.texture == cmd.texture;
        if (fits && last.firstIndex + last.indexCount == first) {
          if (last.texture == 0) last.texture = cmd.texture;
          last.indexCount += count;
          continue;
        }
      }
      pass.worldUi.push_back({cmd.texture, first, count});
    }
    if (bad) ReportBadWorldCanvas(ci);
  }
}

// Appends blob shadows, then particles, then trails, each as a range of the frame's shared vertex
// array; groups that add no vertices get no entry.
void FrameBuilder::AddEffects(const World& world, RenderFrame& frame, CameraPass& pass, Camera& camera) {
  auto& verts = frame.effectVertices;
  const Frustum frustum = camera.frustum();

  if (frame.light.shadows) {
    const auto first = static_cast<std::uint32_t>(verts.size());
    for (const Visible& v : m_visible) {
      // Characters (skinned renderers) get a blob; static scenery does not, or the ground itself
      // would cast one onto itself.
      if (v.boneCount == 0 || !v.renderer->castShadows()) continue;
      if (!frustum.IntersectsBox(v.bounds)) continue;
      // Under the node (a character's feet), sized from its bounds, which are generous for skinned
      // meshes: half their width is about the body's.
      const float radius = std::clamp(std::max(v.bounds.extents.x, v.bounds.extents.z) * 0.55f, 0.25f, 3.0f);
      // Transforming the zero point yields the node's world position.
      const Vec3 origin = m_palette[v.palette + v.boneCount].MultiplyPoint3x4({});
      // The 0.02 lift keeps the flat quad from coinciding with ground at the node's height.
      const Vec3 centre{origin.x, origin.y + 0.02f, origin.z};
      PushQuad(verts, centre, {radius, 0, 0}, {0, 0, radius}, {0, 0, 0, 0.45f});
    }
    if (verts.size() > first)
      pass.effects.push_back(
          {EffectKind::BlobShadow, first, static_cast<std::uint32_t>(verts.size()) - first});
  }

  // Particle quads are spanned by the camera's own axes, so they face the picture plane.
  const Vec3 right = camera.transform().right(), up = camera.transform().up();
  for (ParticleSystem* ps : ParticleSystem::allSystems(world)) {
    if (ps->particleCount() == 0) continue;
    const auto first = static_cast<std::uint32_t>(verts.size());
    for (const Particle& p : ps->particles()) {
      const float half = std::max(p.size, 0.0f) * 0.5f;
      if (half <= 0 || p.color.a <= 0) continue;
      const Vec3 centre = ps->WorldPosition(p);
      // A corner lies about 1.414 × half from the centre, so a radius of 1.5 × half encloses the
      // quad.
      if (!frustum.IntersectsSphere(centre, half * 1.5f)) continue;
      PushQuad(verts, centre, right * half, up * half, p.color);
    }
    if (verts.size() > first)
      pass.effects.push_back({EffectKind::Particle, first, static_cast<std::uint32_t>(verts.size()) - first});
  }

  for (TrailRenderer* trail : TrailRenderer::allTrails(world)) {
    const auto& pts = trail->points();
    // One point makes no segment, and this also keeps last at 1 or more for the divisions below.
    if (pts.size() < 2) continue;
    const auto first = static_cast<std::uint32_t>(verts.size());
    const float last = static_cast<float>(pts.size() - 1);
    // Side vectors at each point: across the path and facing the camera.
    auto side = [&](std::size_t i) {
      // Uses the neighbours on both sides, or the one that exists at an end: point 1 of three uses
      // point 2 minus point 0.
      const Vec3 along = pts[std::min(i + 1, pts.size() - 1)].position - pts[i > 0 ? i - 1 : 0].position;
      Vec3 s = Cross(along, pass.position - pts[i].position);
      const float f = 1.0f - static_cast<float>(i) / last;  // 0 at the newest (last) point
      const float half = std::max(trail->WidthAt(f), 0.0f) * 0.5f;
      // The cross product vanishes when the path runs straight at the camera or its points
      // coincide; the ribbon then narrows to nothing there instead of normalising a zero vector.
      return s.SqrLength() > 1e-12f ? s.Normalized() * half : Vec3{};
    };
    Vec3 prevSide = side(0);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec3 nextSide = side(i + 1);
      const Color c0 = trail->ColorAt(1.0f - static_cast<float>(i) / last);
      const Color c1 = trail->ColorAt(1.0f - static_cast<float>(i + 1) / last);
      const Vec3 p0 = pts[i].position, p1 = pts[i + 1].position;
      const EffectVertex a{p0 - prevSide, {-1, 0}, c0}, b{p0 + prevSide, {1, 0}, c0};
      const EffectVertex c{p1 + nextSide, {1, 0}, c1}, d{p1 - nextSide, {-1, 0}, c1};
      verts.insert(verts.end(), {a, b, c, a, c, d});
      // Reusing the side vector makes neighbouring segments share an edge, so the ribbon has no
      // gaps at its bends. Five points give four segments and 24 vertices.
      prevSide = nextSide;
    }
    pass.effects.push_back({EffectKind::Ribbon, first, static_cast<std::uint32_t>(verts.size()) - first});
  }
}

}  // namespace engine
