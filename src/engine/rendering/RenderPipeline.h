#pragma once
// RenderPipeline: the scene's picture, frame after frame. Builds a RenderFrame from the scene
// (FrameBuilder) and hands it to a back end:
//   Null       no graphics at all (headless runs); frames are still built and counted
//   Offscreen  its own surfaceless EGL context and a framebuffer object (no display needed)
//   Window     the context current when it is created (a Window's); the caller swaps buffers
//
//   std::string error;
//   auto pipeline = RenderPipeline::Create(RenderPipeline::Target::Offscreen, error);
//   pipeline->Render(engine.world(), 1280, 720);  pipeline->SaveScreenshot("shot.png", error);
//
// Lifetime: destroy it before the window whose context it draws with. Threading: main thread.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/rendering/FrameBuilder.h"
#include "engine/rendering/RenderBackend.h"

namespace engine {

class EglOffscreenContext;

class RenderPipeline {
 public:
  enum class Target { Null, Offscreen, Window };

  // Null with a message saying what is missing when the target cannot be drawn to.
  static std::unique_ptr<RenderPipeline> Create(Target target, std::string& error);
  ~RenderPipeline();
  RenderPipeline(const RenderPipeline&) = delete;
  RenderPipeline& operator=(const RenderPipeline&) = delete;

  // The UI to draw over every camera from the next Render on (borrowed; null for none).
  void SetUi(const UiDrawList* ui, UiTextureLookup textures);
  // Builds and draws one frame of world's scene, width × height pixels (at least 1 × 1).
  void Render(const World& world, int width, int height);
  // The same for the current engine's world.
  void Render(int width, int height);

  // The last picture (rows from the top); false for the null target or before the first Render.
  bool ReadPixels(PixelImage& out);
  // Writes the last picture as a PNG; false with a message naming the path when it cannot.
  bool SaveScreenshot(const std::filesystem::path& path, std::string& error);

  Target target() const { return m_target; }
  const RenderFrame& frame() const { return m_frame; }
  RenderStats stats() const { return m_backend->lastStats(); }
  RenderBackend& backend() { return *m_backend; }

 private:
  RenderPipeline() = default;
  void Submit();

  Target m_target = Target::Null;
  std::unique_ptr<EglOffscreenContext> m_context;  // declared first: outlives the back end
  std::unique_ptr<RenderBackend> m_backend;
  FrameBuilder m_builder;
  RenderFrame m_frame;
  const UiDrawList* m_ui = nullptr;
  UiTextureLookup m_uiTextures = nullptr;
};

}  // namespace engine
