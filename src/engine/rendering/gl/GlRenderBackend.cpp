/*
 * Draws a prepared RenderFrame with OpenGL, into the window or into an offscreen framebuffer. Init
 * compiles the programs and creates the vertex layouts once; Submit then uploads the frame's
 * instance, effect and world UI data, draws the camera passes in order and puts the screen UI on
 * top. Meshes and UI textures are uploaded when first drawn and cached, meshes by address and
 * textures by id and version. GL state carries over from one step to the next, so each step sets
 * what it depends on. A GL context must be current for every call, destruction included.
 */
#include "engine/rendering/gl/GlRenderBackend.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/rendering/ColorSpace.h"
#include "engine/rendering/UiDrawList.h"
#include "engine/rendering/UiTextures.h"
#include "engine/rendering/gl/GlShaderSources.h"

namespace engine {
namespace {

// One interleaved vertex as the mesh shader reads it: 12 + 12 + 4 + 4 + 16 = 48 bytes. Upload
// describes these fields to GL by offset, so a change here needs the matching Attribute call
// changed as well.
struct GpuVertex {
  float position[3];
  float normal[3];
  std::uint8_t color[4];
  std::uint8_t bones[4];
  float weights[4];
};

// Adding a half rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp comes first
// because converting a float outside the byte's range is undefined.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer.
void* Offset(std::size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

// A vertex attribute read as floats from each V at byte offset `offset` of the bound buffer.
template <class V>
void Attribute(GLuint location, GLint components, std::size_t offset, GLenum type = GL_FLOAT,
               GLboolean normalised = GL_FALSE) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, type, normalised, sizeof(V), Offset(offset));
}

// Mesh buffers drop out of the cache this many frames after their mesh was released.
constexpr std::uint64_t kPurgeInterval = 120;

}  // namespace

// The GPU copy of one mesh. The weak reference leaves the mesh's lifetime to its users, and its
// expiry tells Upload and PurgeMeshes that the copy is stale. The destructor calls GL, so entries
// may only be erased while the context is current.
struct GlRenderBackend::GpuMesh {
  std::weak_ptr<const Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

// A backend whose Init failed is destroyed here, so callers get either a working one or null with
// the reason in error.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(bool offscreen, std::string& error) {
  std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend);
  if (!backend->Init(offscreen, error)) return nullptr;
  return backend;
}

bool GlRenderBackend::Init(bool offscreen, std::string& error) {
  m_offscreen = offscreen;
  // glGetString returns null when no context is current, which makes it the test for one.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    error = "no OpenGL context is current; create the window or the offscreen context first";
    return false;
  }
  m_version = version;
  // OpenGL ES version strings start with these words; rfind with position 0 matches at the start
  // only.
  m_gles = m_version.rfind("OpenGL ES", 0) == 0;
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  if (major < 3) {
    error = "OpenGL " + m_version + " is too old: drawing needs OpenGL 3.3 or OpenGL ES 3.0";
    return false;
  }
  // Stops at the first program that fails, so error names that one. The effect and world UI
  // programs share a vertex source, and the two UI programs share a fragment source; the variant
  // tells world UI apart.
  if (!m_mesh.Build("mesh", gl::kMeshVertex, gl::kMeshFragment, m_gles, error) ||
      !m_sky.Build("sky", gl::kSkyVertex, gl::kSkyFragment, m_gles, error) ||
      !m_effect.Build("effect", gl::kWorldVertex, gl::kEffectFragment, m_gles, error) ||
      !m_ui.Build("ui", gl::kUiVertex, gl::kUiFragment, m_gles, error) ||
      !m_worldUi.Build("world ui", gl::kWorldVertex, gl::kUiFragment, m_gles, error, gl::kWorldUiVariant))
    return false;

  // A core profile refuses to draw with no vertex array bound, so the sky, which has no vertex
  // data, binds this empty one.
  glGenVertexArrays(1, &m_emptyVao);
  glGenTextures(kInstanceRing, m_instanceTextures);
  for (GLuint t : m_instanceTextures) {
    glBindTexture(GL_TEXTURE_2D, t);
    // The default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete and read as black. Nearest also returns each stored texel unblended, as data
    // needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  m_instanceTexture = m_instanceTextures[0];

  glGenVertexArrays(1, &m_effectVao);
  glGenBuffers(1, &m_effectVbo);
  glBindVertexArray(m_effectVao);
  // Each attribute remembers the array buffer bound when it is described, so the buffer has to be
  // bound before the Attribute calls. Later uploads refill the same buffer and the layout stays
  // valid.
  glBindBuffer(GL_ARRAY_BUFFER, m_effectVbo);
  Attribute<EffectVertex>(gl::kPosition, 3, offsetof(EffectVertex, position));
  Attribute<EffectVertex>(gl::kUv, 2, offsetof(EffectVertex, uv));
  Attribute<EffectVertex>(gl::kColor, 4, offsetof(EffectVertex, color));

  glGenVertexArrays(1, &m_uiVao);
  glGenBuffers(1, &m_uiVbo);
  glGenBuffers(1, &m_uiIbo);
  glBindVertexArray(m_uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
  // The index buffer binding is part of the vertex array, so DrawUi gets this buffer back just by
  // binding m_uiVao.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
  Attribute<UiVertex>(gl::kPosition, 2, offsetof(UiVertex, position));
  Attribute<UiVertex>(gl::kUv, 2, offsetof(UiVertex, uv));
  Attribute<UiVertex>(gl::kColor, 4, offsetof(UiVertex, color));

  glGenVertexArrays(1, &m_worldUiVao);
  glGenBuffers(1, &m_worldUiVbo);
  glGenBuffers(1, &m_worldUiIbo);
  glBindVertexArray(m_worldUiVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_worldUiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_worldUiIbo);
  Attribute<UiWorldVertex>(gl::kPosition, 3, offsetof(UiWorldVertex, position));
  // The normal's slot carries the plain-colour flag: world UI has no normals.
  Attribute<UiWorldVertex>(gl::kNormal, 1, offsetof(UiWorldVertex, textured));
  Attribute<UiWorldVertex>(gl::kUv, 2, offsetof(UiWorldVertex, uv));
  Attribute<UiWorldVertex>(gl::kColor, 4, offsetof(UiWorldVertex, color));
  glBindVertexArray(0);

  // Multiplying by white leaves the vertex colour as it is, so plain-colour quads go through the
  // same shader as textured ones.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &m_whiteTexture);
  glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Looked up once: a name lookup per frame is a string search inside the driver (and a
  // round trip on drivers that queue calls on another thread).
  m_u.skyInverseViewProjection = m_sky.Uniform("uInverseViewProjection");
  m_u.skyZenith = m_sky.Uniform("uZenith");
  m_u.skyHorizon = m_sky.Uniform("uHorizon");
  m_u.skyNadir = m_sky.Uniform("uNadir");
  m_u.meshViewProjection = m_mesh.Uniform("uViewProjection");
  m_u.meshLightDirection = m_mesh.Uniform("uLightDirection");
  m_u.meshLightColor = m_mesh.Uniform("uLightColor");
  m_u.meshAmbient = m_mesh.Uniform("uAmbient");
  m_u.meshFirstTexel = m_mesh.Uniform("uFirstTexel");
  m_u.meshStride = m_mesh.Uniform("uStride");
  m_u.meshBoneCount = m_mesh.Uniform("uBoneCount");
  m_u.effectViewProjection = m_effect.Uniform("uViewProjection");
  m_u.effectKind = m_effect.Uniform("uKind");
  m_u.uiScreen = m_ui.Uniform("uScreen");
  m_u.uiCoverage = m_ui.Uniform("uCoverage");
  m_u.worldUiViewProjection = m_worldUi.Uniform("uViewProjection");
  m_u.worldUiCoverage = m_worldUi.Uniform("uCoverage");

  // Uniform values stay with their program, so pointing each sampler at texture unit 0 once is
  // enough. The drawing code binds its textures to that unit.
  glUseProgram(m_mesh.id());
  glUniform1i(m_mesh.Uniform("uInstances"), 0);
  glUseProgram(m_ui.id());
  glUniform1i(m_ui.Uniform("uTexture"), 0);
  glUseProgram(m_worldUi.id());
  glUniform1i(m_worldUi.Uniform("uTexture"), 0);
  glUseProgram(0);
  return true;
}

GlRenderBackend::~GlRenderBackend() {
  // Runs each GpuMesh destructor now, while the context this destructor relies on is still
  // current.
  m_meshes.clear();
  for (auto& [id, entry] : m_uiTextures) glDeleteTextures(1, &entry.texture);
  glDeleteTextures(kInstanceRing, m_instanceTextures);
  glDeleteTextures(1, &m_whiteTexture);
  const GLuint buffers[] = {m_effectVbo, m_uiVbo, m_uiIbo, m_worldUiVbo, m_worldUiIbo};
  glDeleteBuffers(5, buffers);
  const GLuint arrays[] = {m_emptyVao, m_effectVao, m_uiVao, m_worldUiVao};
  glDeleteVertexArrays(4, arrays);
  if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
  const GLuint renderbuffers[] = {m_colorBuffer, m_depthBuffer};
  glDeleteRenderbuffers(2, renderbuffers);
}

// Binds the framebuffer to draw into: the window's own, or the offscreen one, made on first use.
// Its storage is reallocated only when the size changes, so a steady size costs one bind per
// frame.
void GlRenderBackend::EnsureTarget(int width, int height) {
  if (!m_offscreen) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  if (!m_fbo) {
    glGenFramebuffers(1, &m_fbo);
    glGenRenderbuffers(1, &m_colorBuffer);
    glGenRenderbuffers(1, &m_depthBuffer);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  if (width == m_targetWidth && height == m_targetHeight) return;
  m_targetWidth = width;
  m_targetHeight = height;
  glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("offscreen picture of {}x{} pixels could not be made; try a smaller --width/--height", width,
               height);
}

// Returns the GPU copy of a mesh, building it on first use. The cache owns the result, which stays
// valid until the entry is erased. A live cached mesh is returned as it is, so edits made to its
// data after the first draw are not picked up.
const GlRenderBackend::GpuMesh* GlRenderBackend::Upload(const std::shared_ptr<const Mesh>& mesh) {
  auto it = m_meshes.find(mesh.get());
  if (it != m_meshes.end()) {
    if (!it->second->source.expired()) return it->second.get();
    m_meshes.erase(it);  // a new mesh at a released one's address
  }
  const Mesh& m = *mesh;
  for (const std::string& problem : m.Problems()) Log::Warning(problem);
  const std::size_t n = m.vertices.size();
  std::vector<Vec3> recalculated;
  const std::vector<Vec3>* normals = &m.normals;
  // Normals that do not match the vertex count cannot be paired with vertices. The mesh is const,
  // so new ones are computed on a copy holding just positions and triangles.
  if (m.normals.size() != n) {
    Mesh copy;
    copy.vertices = m.vertices;
    copy.triangles = m.triangles;
    copy.RecalculateNormals();
    recalculated = std::move(copy.normals);
    normals = &recalculated;
  }
  std::vector<GpuVertex> vertices(n);
  for (std::size_t i = 0; i < n; ++i) {
    GpuVertex& v = vertices[i];
    std::memcpy(v.position, &m.vertices[i], sizeof v.position);
    std::memcpy(v.normal, &(*normals)[i], sizeof v.normal);
    // Colours count only when there is one per vertex; otherwise the mesh is drawn with white.
    const Color c = m.colors.size() == n ? m.colors[i] : Color::White();
    v.color[0] = ToByte(c.r), v.color[1] = ToByte(c.g), v.color[2] = ToByte(c.b), v.color[3] = ToByte(c.a);
    std::memset(v.bones, 0, sizeof v.bones);
    std::memset(v.weights, 0, sizeof v.weights);
    if (m.skin.size() == n) {
      // Weighted slots first, in their order: the vertex shader stops at the first empty one.
      int used = 0;
      // Weights {0, 0.7, 0, 0.3} are packed to {0.7, 0.3, 0, 0}, with the bones of slots 1 and 3
      // moved along to slots 0 and 1. Left in place, the leading zero would end the shader's loop
      // before any bone was applied.
      for (int s = 0; s < 4; ++s) {
        const float w = m.skin[i].weights[s];
        // Written as a negated comparison so that NaN is dropped along with zero and negative
        // weights; the second test drops infinity.
        if (!(w > 0.0f) || !std::isfinite(w)) continue;
        v.bones[used] = m.skin[i].bones[s];
        v.weights[used] = w;
        ++used;
      }
    }
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(m.triangles.size());
  // Stops before an incomplete last triangle: 7 entries give two triangles and the seventh is
  // ignored.
  for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    const int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
    // A triangle naming a vertex outside the mesh is left out, since the GPU would read beyond the
    // buffer. Negatives need their own test: the maximum of -1, 2 and 3 is 3, which looks valid.
    if (a < 0 || b < 0 || c < 0 || static_cast<std::size_t>(std::max({a, b, c})) >= n) continue;
    indices.insert(indices.end(), {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                   static_cast<std::uint32_t>(c)});
  }

  auto gpu = std::make_unique<GpuMesh>();
  gpu->source = mesh;
  gpu->indexCount = static_cast<GLsizei>(indices.size());
  glGenVertexArrays(1, &gpu->vao);
  glGenBuffers(1, &gpu->vbo);
  glGenBuffers(1, &gpu->ibo);
  glBindVertexArray(gpu->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  Attribute<GpuVertex>(gl::kPosition, 3, offsetof(GpuVertex, position));
  Attribute<GpuVertex>(gl::kNormal, 3, offsetof(GpuVertex, normal));
  // Normalised bytes reach the shader as 0 to 1, so 255 reads as 1.0.
  Attribute<GpuVertex>(gl::kColor, 4, offsetof(GpuVertex, color), GL_UNSIGNED_BYTE, GL_TRUE);
  glEnableVertexAttribArray(gl::kBones);
  // The integer form of the call hands bone numbers to the shader as integers; the ordinary one
  // would convert them to floats.
  glVertexAttribIPointer(gl::kBones, 4, GL_UNSIGNED_BYTE, sizeof(GpuVertex),
                         Offset(offsetof(GpuVertex, bones)));
  Attribute<GpuVertex>(gl::kWeights, 4, offsetof(GpuVertex, weights));
  glBindVertexArray(0);
  const GpuMesh* out = gpu.get();
  m_meshes.emplace(mesh.get(), std::move(gpu));
  return out;
}

// Frees the GPU copies of meshes nobody holds any more. erase returns the following entry, so the
// loop does not advance past it a second time.
void GlRenderBackend::PurgeMeshes() {
  for (auto it = m_meshes.begin(); it != m_meshes.end();)
    it = it->second->source.expired() ? m_meshes.erase(it) : std::next(it);
}

// Copies the frame's per-instance data into a float texture of fixed width, from which the mesh
// shader fetches by texel number. Batches refer to it through firstTexel, so the order of the
// stream must be kept.
void GlRenderBackend::UploadInstances(const RenderFrame& frame) {
  const std::size_t count = frame.instanceTexels.size();
  if (count == 0) return;
  const int width = gl::kInstanceTextureWidth;
  // Rounds up to whole rows: one texel more than a full row needs two rows.
  const int rows = static_cast<int>((count + width - 1) / width);
  // Moves on to the next texture of the ring, because writing to one that the GPU may still be
  // reading for an earlier frame can make the driver wait.
  m_ring = (m_ring + 1) % kInstanceRing;
  m_instanceTexture = m_instanceTextures[m_ring];
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m_instanceTexture);
  int& allocated = m_instanceRows[m_ring];
  if (rows > allocated) {
    // Grows at least twofold, so slowly rising counts do not reallocate every frame: with 4 rows
    // allocated, a need for 5 gives 8 and a need for 10 gives 10. The old contents are lost, which
    // is harmless as the whole stream is written next.
    allocated = std::max(rows, allocated * 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, allocated, 0, GL_RGBA, GL_FLOAT, nullptr);
  }
  // Whole rows in one go; the stream's tail is padded into a scratch row.
  const int fullRows = static_cast<int>(count / width);
  if (fullRows > 0)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, fullRows, GL_RGBA, GL_FLOAT, frame.instanceTexels.data());
  const std::size_t rest = count - static_cast<std::size_t>(fullRows) * width;
  // The last, partly filled row is sent at its true length, so nothing is read beyond the end of
  // the stream. Texels to its right keep old values that no instance refers to.
  if (rest > 0) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, static_cast<GLsizei>(rest), 1, GL_RGBA, GL_FLOAT,
                    frame.instanceTexels.data() + static_cast<std::size_t>(fullRows) * width);
  }
}

// Draws one whole frame. The uploads come before the passes because all cameras draw from the same
// buffers, and the screen UI comes last so that it covers every camera's picture.
void GlRenderBackend::Submit(const RenderFrame& frame) {
  m_stats = RenderStats{};
  m_stats.passes = static_cast<int>(frame.passes.size());
  EnsureTarget(frame.width, frame.height);
  m_lastWidth = frame.width;
  m_lastHeight = frame.height;
  glViewport(0, 0, frame.width, frame.height);
  // glClear obeys the scissor box and the write masks, so they are opened up first; otherwise the
  // clear could miss part of the picture or the depth buffer.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Screen areas no camera covers read as black, not as last frame's leftovers.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  UploadInstances(frame);
  if (!frame.effectVertices.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, m_effectVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.effectVertices.size() * sizeof(EffectVertex)),
                 frame.effectVertices.data(), GL_STREAM_DRAW);
  }
  UploadWorldUi(frame);
  for (const CameraPass& pass : frame.passes) DrawPass(frame, pass);
  DrawUi(frame);

  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  m_submitted = true;
  // The purge walks the entire cache, so it runs only on every 120th frame.
  if (++m_frames % kPurgeInterval == 0) PurgeMeshes();
}

// Draws one camera's view in a fixed order: background, opaque meshes, effects, blended meshes,
// world UI. Opaque meshes fill the depth buffer that the later steps are tested against. The
// pass's viewport and scissor stay in force throughout.
void GlRenderBackend::DrawPass(const RenderFrame& frame, const CameraPass& pass) {
  // Positions are cut to whole pixels while sizes are rounded: a width of 639.6 becomes 640.
  const auto x = static_cast<GLint>(pass.viewport.x), y = static_cast<GLint>(pass.viewport.y);
  const auto w = static_cast<GLsizei>(pass.viewport.width + 0.5f),
             h = static_cast<GLsizei>(pass.viewport.height + 0.5f);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);  // clears stay inside the camera's viewport
  glDepthMask(GL_TRUE);
  switch (pass.clearFlags) {
    case CameraClearFlags::Skybox:
      glDisable(GL_CULL_FACE);
      // Only depth is cleared, because the sky is drawn over the colours of the whole viewport.
      // With the depth test off it writes no depth either, so every mesh in range appears in front
      // of it.
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glUseProgram(m_sky.id());
      glUniformMatrix4fv(m_u.skyInverseViewProjection, 1, GL_FALSE, pass.viewProjection.Inverse().data());
      glUniform3f(m_u.skyZenith, frame.sky.zenith.r, frame.sky.zenith.g, frame.sky.zenith.b);
      glUniform3f(m_u.skyHorizon, frame.sky.horizon.r, frame.sky.horizon.g, frame.sky.horizon.b);
      glUniform3f(m_u.skyNadir, frame.sky.nadir.r, frame.sky.nadir.g, frame.sky.nadir.b);
      glBindVertexArray(m_emptyVao);
      // Three vertices without attributes: the vertex shader has to place them from the vertex
      // number alone.
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++m_stats.drawCalls;
      break;
    case CameraClearFlags::SolidColor: {
      // Clears skip the shaders, so the background is encoded here like every drawn colour.
      const Color c = ColorSpace::Encode(pass.background);
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glUseProgram(m_mesh.id());
  glUniformMatrix4fv(m_u.meshViewProjection, 1, GL_FALSE, pass.viewProjection.data());
  const Vec3 d = frame.light.direction;
  glUniform3f(m_u.meshLightDirection, d.x, d.y, d.z);
  glUniform3f(m_u.meshLightColor, frame.light.color.r, frame.light.color.g, frame.light.color.b);
  glUniform3f(m_u.meshAmbient, frame.light.ambient.r, frame.light.ambient.g, frame.light.ambient.b);
  // Bound again in every pass, since drawing UI in the previous pass may have left another texture
  // on this unit.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m_instanceTexture);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawBatches(pass.opaque);

  // From here on surfaces are tested against depth but do not write it: opaque meshes hide them,
  // yet one see-through surface does not block another drawn later.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Shadows lie under characters, so they go before blended geometry and sprites. Sprites and
  // ribbons face whichever way they were built: never culled.
  glDisable(GL_CULL_FACE);
  DrawEffects(frame, pass);
  // DrawEffects may have switched programs. The mesh uniforms set above are kept by the program,
  // so selecting it again is enough.
  glUseProgram(m_mesh.id());
  DrawBatches(pass.blended);
  DrawWorldUi(frame, pass);
  glDepthMask(GL_TRUE);
}

// Sends the world canvases' triangles to the GPU once per frame for all cameras. The vertices come
// from the UI's draw list, the indices from the frame, whose batches refer to them by range. The
// ready flag is lowered first, so a frame without world UI never draws the previous frame's
// buffers.
void GlRenderBackend::UploadWorldUi(const RenderFrame& frame) {
  m_worldUiReady = false;
  if (!frame.ui || frame.worldUiIndices.empty() || frame.ui->world.vertices.empty()) return;
  const auto& vertices = frame.ui->world.vertices;
  glBindVertexArray(m_worldUiVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_worldUiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiWorldVertex)),
               vertices.data(), GL_STREAM_DRAW);
  // Fills m_worldUiIbo, which became the bound index buffer together with m_worldUiVao above.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.worldUiIndices.size() * 4),
               frame.worldUiIndices.data(), GL_STREAM_DRAW);
  glBindVertexArray(0);
  m_worldUiReady = true;
}

void GlRenderBackend::DrawWorldUi(const RenderFrame& frame, const CameraPass& pass) {
  if (!m_worldUiReady || pass.worldUi.empty()) return;
  // Blended over the scene and hidden by what stands in front, but leaving depth alone so panels
  // never cut holes in each other; FrameBuilder ordered them far to near.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);  // a panel seen from behind still shows, mirrored
  glUseProgram(m_worldUi.id());
  glUniformMatrix4fv(m_u.worldUiViewProjection, 1, GL_FALSE, pass.viewProjection.data());
  glBindVertexArray(m_worldUiVao);
  glActiveTexture(GL_TEXTURE0);
  const std::size_t total = frame.worldUiIndices.size();
  for (const WorldUiBatch& b : pass.worldUi) {
    // Skips ranges that leave the index list. Comparing with what remains avoids a sum that could
    // wrap around: with 12 indices, a batch of 9 starting at 6 is skipped because only 6 are left.
    if (b.indexCount == 0 || b.firstIndex >= total || b.indexCount > total - b.firstIndex) continue;
    bool coverage = false;
    glBindTexture(GL_TEXTURE_2D, UiTextureFor(frame, b.texture, coverage));
    glUniform1i(m_u.worldUiCoverage, coverage ? 1 : 0);
    // GL wants the start in bytes, at 4 per index: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   Offset(static_cast<std::size_t>(b.firstIndex) * 4));
    ++m_stats.drawCalls;
    m_stats.triangles += static_cast<int>(b.indexCount / 3);
  }
  glBindVertexArray(0);
}

// Sets culling for the draws that follow. The setting stays until changed, so steps that need both
// sides visible turn culling off themselves.
void GlRenderBackend::SetFaces(bool doubleSided, bool mirrored) {
  if (doubleSided) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes are wound clockwise seen from the front in a left-handed world; the camera's matrices
  // keep that clockwise on screen, and a mirrored node turns it around.
  glFrontFace(mirrored ? GL_CCW : GL_CW);
}

// Issues one instanced draw per batch. The caller must have the mesh program in use, with its
// camera and light uniforms set and the instance texture bound; blending and depth writes are also
// the caller's choice.
void GlRenderBackend::DrawBatches(const std::vector<MeshBatch>& batches) {
  const GLint firstTexel = m_u.meshFirstTexel, stride = m_u.meshStride, bones = m_u.meshBoneCount;
  for (const MeshBatch& b : batches) {
    if (!b.mesh || b.instanceCount == 0) continue;
    const GpuMesh* gpu = Upload(b.mesh);
    // Happens when a mesh has no triangles or Upload dropped them all.
    if (gpu->indexCount == 0) continue;
    glUniform1i(firstTexel, static_cast<GLint>(b.firstTexel));
    // The texels taken by one instance depend on its bone count, so the shader needs this step to
    // get from one instance to the next.
    glUniform1i(stride, InstanceStride(b.boneCount));
    glUniform1i(bones, b.boneCount);
    SetFaces(b.doubleSided, b.mirrored);
    glBindVertexArray(gpu->vao);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    ++m_stats.drawCalls;
    m_stats.instances += static_cast<int>(b.instanceCount);
    // Counts what is drawn, not what is stored: 10 instances of a mesh with 36 indices add 120
    // triangles.
    m_stats.triangles += static_cast<int>(b.instanceCount) * (gpu->indexCount / 3);
  }
}

// Draws the pass's blob shadows, particles and remaining effects from the vertices Submit
// uploaded. Program and vertex array are set at the first batch, so a pass without effects changes
// no state.
void GlRenderBackend::DrawEffects(const RenderFrame&, const CameraPass& pass) {
  bool ready = false;
  for (const EffectBatch& e : pass.effects) {
    if (!ready) {
      glUseProgram(m_effect.id());
      glUniformMatrix4fv(m_u.effectViewProjection, 1, GL_FALSE, pass.viewProjection.data());
      glBindVertexArray(m_effectVao);
      ready = true;
    }
    // These numbers are an agreement with the effect shader's uKind; a new EffectKind would fall
    // into case 2 until it gets its own.
    glUniform1i(m_u.effectKind, e.kind == EffectKind::BlobShadow ? 0
                                : e.kind == EffectKind::Particle ? 1
                                                                 : 2);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(e.firstVertex), static_cast<GLsizei>(e.vertexCount));
    ++m_stats.drawCalls;
    m_stats.triangles += static_cast<int>(e.vertexCount / 3);
  }
}

// Returns the GL texture for a UI texture id, uploading it when it is new or its version has
// changed. Sets coverage when the single channel holds opacity, which the caller must pass to the
// shader. An upload changes the texture bound to the active unit, so callers bind the result
// afterwards.
unsigned GlRenderBackend::UiTextureFor(const RenderFrame& frame, int id, bool& coverage) {
  coverage = false;
  if (id == kWhiteTexture || !frame.uiTextures) return m_whiteTexture;
  const UiTexture* t = frame.uiTextures(id);
  const std::size_t texel = t && t->format == UiTexture::Format::Alpha8 ? 1 : 4;
  // The pixel data must fill the stated size, or GL would read past its end: 64×32 needs 2048
  // bytes as Alpha8 and 8192 as Rgba8.
  if (!t || t->width <= 0 || t->height <= 0 || t->pixels.size() < texel * t->width * t->height) {
    // The empty entry records that this id has been reported, so the warning does not repeat each
    // frame. Its texture is still 0, so the image is uploaded as usual once it becomes valid.
    auto [it, added] = m_uiTextures.try_emplace(id);
    if (added)
      Log::Warning("UI texture {}{} is missing or smaller than its size says; drawing it plain white", id,
                   t ? fmt::format(" ('{}')", t->name) : std::string());
    return m_whiteTexture;
  }
  UiTextureEntry& entry = m_uiTextures[id];
  coverage = t->format == UiTexture::Format::Alpha8;
  if (entry.texture && entry.version == t->version) {
    coverage = entry.coverage;
    return entry.texture;
  }
  if (!entry.texture) glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  // Rows are tightly packed, while GL by default expects each to start at a multiple of 4 bytes:
  // an Alpha8 image 5 pixels wide would be read in steps of 8 and come out slanted. The default is
  // restored after the upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (coverage)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->width, t->height, 0, GL_RED, GL_UNSIGNED_BYTE, t->pixels.data());
  else
    // Colour pixels are sRGB-encoded, as files store them: sampling decodes them to linear.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  entry.version = t->version;
  entry.coverage = coverage;
  return entry.texture;
}

// Draws the screen UI over the finished picture. Commands run strictly in list order with no depth
// test, so later ones cover earlier ones.
void GlRenderBackend::DrawUi(const RenderFrame& frame) {
  const UiDrawList* ui = frame.ui;
  if (!ui || ui->commands.empty() || ui->vertices.empty() || ui->indices.empty()) return;
  glViewport(0, 0, frame.width, frame.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(m_ui.id());
  glUniform2f(m_u.uiScreen, static_cast<float>(frame.width), static_cast<float>(frame.height));
  const GLint coverageUniform = m_u.uiCoverage;
  glBindVertexArray(m_uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui->vertices.size() * sizeof(UiVertex)),
               ui->vertices.data(), GL_STREAM_DRAW);
  // Indices past the vertex list would read outside the buffer; they are clamped away here.
  const auto vertexCount = static_cast<std::uint32_t>(ui->vertices.size());
  const bool indicesSound =
      std::all_of(ui->indices.begin(), ui->indices.end(), [&](std::uint32_t i) { return i < vertexCount; });
  std::vector<std::uint32_t> safe;
  if (!indicesSound) {
    safe = ui->indices;
    // Bad indices become 0 instead of being removed, so the list keeps its length and the
    // commands' ranges still point at the right triangles. The copy is made only when one is
    // found.
    for (std::uint32_t& i : safe) i = i < vertexCount ? i : 0;
  }
  const std::vector<std::uint32_t>& indices = indicesSound ? ui->indices : safe;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const UiDrawCommand& c : ui->commands) {
    if (c.indexCount == 0) continue;
    if (c.firstIndex >= indices.size() || c.indexCount > indices.size() - c.firstIndex) continue;
    if (c.clip.enabled) {
      // An empty clip rectangle hides the whole command, and GL rejects negative scissor sizes as
      // an error.
      if (c.clip.width <= 0 || c.clip.height <= 0) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(c.clip.x), static_cast<GLint>(c.clip.y),
                static_cast<GLsizei>(c.clip.width + 0.5f), static_cast<GLsizei>(c.clip.height + 0.5f));
    } else {
      // Without this, the rectangle of an earlier clipped command, or the last camera's viewport,
      // would still cut this one.
      glDisable(GL_SCISSOR_TEST);
    }
    bool coverage = false;
    glBindTexture(GL_TEXTURE_2D, UiTextureFor(frame, c.texture, coverage));
    glUniform1i(coverageUniform, coverage ? 1 : 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   Offset(static_cast<std::size_t>(c.firstIndex) * 4));
    ++m_stats.drawCalls;
    m_stats.triangles += static_cast<int>(c.indexCount / 3);
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
}

// Copies the last submitted picture into out as RGBA bytes, top row first. Returns false, leaving
// out untouched, if no frame has been submitted yet.
bool GlRenderBackend::ReadPixels(PixelImage& out) {
  if (!m_submitted) return false;
  out.width = m_lastWidth;
  out.height = m_lastHeight;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  if (m_offscreen) glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL's rows run from the bottom; images run from the top.
  const std::size_t row = static_cast<std::size_t>(out.width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from both ends towards the middle: of 5 rows, 0 trades with 4 and 1 with 3, while
  // row 2 is already in place.
  for (int y = 0; y < out.height / 2; ++y) {
    std::uint8_t* a = out.rgba.data() + y * row;
    std::uint8_t* b = out.rgba.data() + (out.height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // The picture is opaque whatever the blending left in alpha.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

}  // namespace engine
