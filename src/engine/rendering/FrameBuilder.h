#pragma once
// FrameBuilder: turns a world's scene into a RenderFrame. It walks that world's enabled cameras,
// renderers, sun, particle systems and trails (never another world's); culls renderers per camera
// by their world bounds; and groups what stays into one batch per mesh (instances of one kind of
// thing cost one draw, whatever their number).
//
// World-space UI: given the frame's UI list, each pass also gets the world canvases its camera
// sees (bounds against the frustum), farthest first (then lower sortOrder first), merged into as
// few batches as their textures allow: canvases that share a texture, or draw plain colour, cost
// one draw between them, however many there are.
//
// Camera order: by depth (ties in the order they were enabled), except that the world's current
// camera (Camera::current) is drawn last, so its picture covers the others wherever its viewport
// lies (a free capture camera at a low depth still owns the screen while it is current).
//
//   FrameBuilder builder;  RenderFrame frame;
//   builder.Build(engine.world(), frame, 1280, 720, &ui);  // also sets Screen's size to 1280×720
//
// The builder keeps its scratch memory between frames: reuse one builder and one frame.
// Threading: main thread only.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/rendering/RenderFrame.h"

namespace engine {

class Camera;
class Frustum;
class Material;
class Renderer;
class World;

class FrameBuilder {
 public:
  // width, height: pixels of the picture (values below 1 are taken as 1). ui (borrowed, may be
  // null) becomes out.ui: its overlay is drawn over everything, its world canvases per pass.
  void Build(const World& world, RenderFrame& out, int width, int height, const UiDrawList* ui = nullptr);
  // The same for the current engine's world (a frame without passes when no engine runs).
  void Build(RenderFrame& out, int width, int height, const UiDrawList* ui = nullptr);

  // The cameras Build draws for world, in drawing order.
  static std::vector<Camera*> DrawOrder(const World& world);

 private:
  struct Visible {
    Renderer* renderer;
    const Material* material;
    std::shared_ptr<const Mesh> mesh;
    Bounds bounds;
    std::uint32_t palette;  // first matrix in m_palette
    int boneCount;
    bool mirrored = false;  // the node's matrix flips handedness
  };
  void Begin(RenderFrame& out, int width, int height, const UiDrawList* ui);
  void WarnWithoutCameras(bool none);
  void BuildPass(const World& world, RenderFrame& frame, Camera& camera);
  void AddEffects(const World& world, RenderFrame& frame, CameraPass& pass, Camera& camera);
  void AddWorldUi(RenderFrame& frame, CameraPass& pass, const Frustum& frustum);

  std::vector<Visible> m_visible;
  std::vector<Mat4> m_palette;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_assigned;  // visible index, batch index
  std::vector<float> m_distance;                                    // per visible, for blending
  std::unordered_map<std::uint64_t, std::uint32_t> m_batchOf;
  std::vector<std::pair<float, std::uint32_t>> m_worldOrder;  // distance², canvas index
  bool m_warnedNoCamera = false;  // this stretch of frames without a camera has been reported
};

}  // namespace engine
