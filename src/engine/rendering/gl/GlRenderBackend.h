#pragma once
// GlRenderBackend: draws RenderFrames with OpenGL 3.3 core or OpenGL ES 3.0 on the context that
// is current when it is created (a window's, or an EglOffscreenContext). Offscreen, it draws into
// its own framebuffer object of the frame's size; in a window, into the window's back buffer
// (the caller swaps).
//
// Per frame it uploads the instance stream into one float texture, the effect vertices and the
// UI into one buffer each, and issues one draw per batch (drawCalls in lastStats counts every
// draw it makes). World-space UI is drawn in each pass after its blended geometry (depth-tested,
// not writing depth); the overlay UI last, over every pass. Meshes are uploaded on first use and kept while
// any frame or renderer holds them; a mesh with bad indices has those triangles left out, with one warning
// naming the mesh.
//
// Cost: the calls themselves take 0.1–0.2 ms a frame. On a software driver (Mesa llvmpipe)
// vertex shading and triangle setup also run inside Submit, on the calling thread: about 23 µs
// per skinned character of 384 vertices (docs/PERFORMANCE.md, "Rendering").
//
//   std::string error;
//   auto backend = GlRenderBackend::Create(/*offscreen=*/true, error);
//   backend->Submit(frame);  backend->ReadPixels(image);
//
// Lifetime: destroy it while its context is current. Threading: the context's thread.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/rendering/RenderBackend.h"
#include "engine/rendering/gl/GlProgram.h"

namespace engine {

class GlRenderBackend final : public RenderBackend {
 public:
  // Null with a message when the context is too old or a shader fails to build.
  static std::unique_ptr<GlRenderBackend> Create(bool offscreen, std::string& error);
  ~GlRenderBackend() override;

  std::string_view name() const override { return m_gles ? "OpenGL ES" : "OpenGL"; }
  void Submit(const RenderFrame& frame) override;
  RenderStats lastStats() const override { return m_stats; }
  bool ReadPixels(PixelImage& out) override;

  bool gles() const { return m_gles; }
  // The context's version text, e.g. "4.5 (Core Profile) Mesa 22.3.6".
  const std::string& versionText() const { return m_version; }

 private:
  struct GpuMesh;
  struct UiTextureEntry {
    unsigned texture = 0;
    std::uint64_t version = 0;
    bool coverage = false;
  };
  GlRenderBackend() = default;
  bool Init(bool offscreen, std::string& error);
  void EnsureTarget(int width, int height);
  const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
  void UploadInstances(const RenderFrame& frame);
  void DrawPass(const RenderFrame& frame, const CameraPass& pass);
  void DrawBatches(const std::vector<MeshBatch>& batches);
  // Back-face culling for one batch (off for double-sided materials).
  void SetFaces(bool doubleSided, bool mirrored);
  void DrawEffects(const RenderFrame& frame, const CameraPass& pass);
  void DrawUi(const RenderFrame& frame);
  void UploadWorldUi(const RenderFrame& frame);
  void DrawWorldUi(const RenderFrame& frame, const CameraPass& pass);
  unsigned UiTextureFor(const RenderFrame& frame, int id, bool& coverage);
  void PurgeMeshes();

  bool m_gles = false;
  bool m_offscreen = false;
  std::string m_version;
  gl::GlProgram m_mesh, m_sky, m_effect, m_ui, m_worldUi;
  struct Uniforms {
    int skyInverseViewProjection = -1, skyZenith = -1, skyHorizon = -1, skyNadir = -1;
    int meshViewProjection = -1, meshLightDirection = -1, meshLightColor = -1, meshAmbient = -1;
    int meshFirstTexel = -1, meshStride = -1, meshBoneCount = -1;
    int effectViewProjection = -1, effectKind = -1;
    int uiScreen = -1, uiCoverage = -1;
    int worldUiViewProjection = -1, worldUiCoverage = -1;
  } m_u;
  unsigned m_fbo = 0, m_colorBuffer = 0, m_depthBuffer = 0;
  int m_targetWidth = 0, m_targetHeight = 0;
  int m_lastWidth = 0, m_lastHeight = 0;
  unsigned m_emptyVao = 0;
  // A ring of instance textures: rewriting the one the previous frame still reads would make the
  // driver wait for that frame to finish.
  static constexpr int kInstanceRing = 3;
  unsigned m_instanceTextures[kInstanceRing] = {};
  int m_instanceRows[kInstanceRing] = {};
  int m_ring = 0;
  unsigned m_instanceTexture = 0;  // this frame's
  unsigned m_effectVao = 0, m_effectVbo = 0;
  unsigned m_uiVao = 0, m_uiVbo = 0, m_uiIbo = 0;
  unsigned m_worldUiVao = 0, m_worldUiVbo = 0, m_worldUiIbo = 0;
  bool m_worldUiReady = false;  // this frame's world UI is uploaded
  unsigned m_whiteTexture = 0;
  std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> m_meshes;
  std::unordered_map<int, UiTextureEntry> m_uiTextures;
  std::uint64_t m_frames = 0;
  RenderStats m_stats;
  bool m_submitted = false;
};

}  // namespace engine
