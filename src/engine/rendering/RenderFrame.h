#pragma once
// RenderFrame: one frame's picture as plain data, built from the scene by FrameBuilder and drawn
// by a back end (GlRenderBackend draws it; NullRenderBackend only counts). Keeping this free of
// graphics calls lets the scene side be tested and measured without a GPU.
//
// Layout of the instance stream: every MeshBatch owns `instanceCount` consecutive records of
// `InstanceStride(boneCount)` texels, starting at `firstTexel` of `instanceTexels`:
//   texel 0        main colour (linear RGBA, 0..1)
//   texel 1        emission RGB, and lit flag in w (1 lit, 0 unlit)
//   texels 2..     boneCount + 1 matrices of four texels each (columns): the bones' mesh-to-world
//                  matrices, then the node's local-to-world (what unweighted vertices follow);
//                  a bone matrix whose column 3 has w = 0 is missing and its weight is dropped.
//
// Effects (blob shadows, particles, trail ribbons) are triangles of EffectVertex in world space,
// six vertices per quad, grouped into EffectBatch ranges: one draw per batch.
//
// World-space UI (canvases placed in the scene) is drawn by each pass after its blended geometry,
// depth-tested but not writing depth: `worldUi` batches index `worldUiIndices` (frame-wide), whose
// values index `ui->world.vertices`. FrameBuilder checks every index against that list, so a back
// end can draw them as they are. Batches run far to near.
//
// Lifetime: a frame keeps the meshes it draws alive (shared pointers) until it is rebuilt; `ui`
// is borrowed and must outlive the Submit it is drawn in. Threading: build and draw on one thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vector.h"
#include "engine/rendering/CameraClearFlags.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/ViewportRect.h"

namespace engine {

struct UiDrawList;
struct UiTexture;

// The UI's texture table, looked up by id; null for an unknown id.
using UiTextureLookup = const UiTexture* (*)(int id);

struct Texel {
  float x = 0, y = 0, z = 0, w = 0;
};

constexpr int InstanceStride(int boneCount) {
  return 2 + 4 * (boneCount + 1);
}

// One draw call: every instance of one mesh seen by one camera with one blend and face state.
// Front faces are those wound clockwise seen from the front in world space (Mesh.h); mirrored
// instances are batched apart so their faces can be flipped back.
struct MeshBatch {
  std::shared_ptr<const Mesh> mesh;
  int boneCount = 0;
  bool blended = false;      // material alpha below 1: drawn after opaque geometry, back to front
  bool doubleSided = false;  // the material draws back faces too
  bool mirrored = false;     // the node's matrix flips handedness (an odd number of negative scales)
  std::uint32_t firstTexel = 0;
  std::uint32_t instanceCount = 0;
};

struct EffectVertex {
  Vec3 position;  // world, metres
  Vec2 uv;        // -1..1 across the quad (the shape is drawn from it)
  Color color;
};

enum class EffectKind : std::uint8_t {
  BlobShadow,  // a soft dark disc on the ground under a character
  Particle,    // a soft round camera-facing sprite
  Ribbon,      // a trail: plain colour, soft across its width
};

struct EffectBatch {
  EffectKind kind = EffectKind::Particle;
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
};

// One draw of world-space UI: consecutive triangles of canvases sharing one texture (plain-colour
// triangles go with any texture: their vertices do not read it).
struct WorldUiBatch {
  int texture = 0;               // a UiTextures id; 0 is plain white
  std::uint32_t firstIndex = 0;  // into RenderFrame::worldUiIndices
  std::uint32_t indexCount = 0;
};

struct CameraPass {
  ViewportRect viewport;  // pixels, lower-left origin
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color background;
  Mat4 view;
  Mat4 projection;
  Mat4 viewProjection;
  Vec3 position;  // metres, world
  std::vector<MeshBatch> opaque;
  std::vector<MeshBatch> blended;     // back to front
  std::vector<EffectBatch> effects;   // shadows, then particles, then ribbons
  std::vector<WorldUiBatch> worldUi;  // world canvases this camera sees, far to near
  int culled = 0;                     // renderers outside this camera's view
  int worldCanvases = 0;              // world canvases drawn by this pass
};

struct SkyColors {
  Color zenith{0.22f, 0.45f, 0.82f, 1};
  Color horizon{0.72f, 0.83f, 0.95f, 1};
  Color nadir{0.36f, 0.38f, 0.42f, 1};  // below the horizon
};

struct FrameLighting {
  Vec3 direction{0.3f, -0.85f, 0.45f};  // unit, the way the light travels
  Color color{1, 0.96f, 0.88f, 1};      // already multiplied by intensity
  Color ambient{0.45f, 0.5f, 0.6f, 1};
  bool shadows = true;
};

struct RenderFrame {
  int width = 1, height = 1;  // pixels of the whole picture
  SkyColors sky;
  FrameLighting light;
  std::vector<CameraPass> passes;  // in drawing order
  std::vector<Texel> instanceTexels;
  std::vector<EffectVertex> effectVertices;
  std::vector<std::uint32_t> worldUiIndices;
  const UiDrawList* ui = nullptr;  // overlay drawn last, over every camera; world part per pass
  UiTextureLookup uiTextures = nullptr;

  void Clear();
  // The draws a back end issues for this frame: a sky per Skybox pass, one per batch (world UI
  // included), one per overlay UI command with indices.
  int DrawCallCount() const;
};

}  // namespace engine
