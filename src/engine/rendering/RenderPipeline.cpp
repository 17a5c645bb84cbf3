/*
 * Ties frame building to a back end. Create chooses the back end, each Render builds the scene
 * into one reused frame and submits it, and pixel reads are passed to the back end that drew it.
 */
#include "engine/rendering/RenderPipeline.h"

#include "engine/rendering/NullRenderBackend.h"
#include "engine/rendering/PngFile.h"
#include "engine/rendering/gl/EglOffscreenContext.h"
#include "engine/rendering/gl/GlRenderBackend.h"

namespace engine {

std::unique_ptr<RenderPipeline> RenderPipeline::Create(Target target, std::string& error) {
  std::unique_ptr<RenderPipeline> p(new RenderPipeline);
  p->m_target = target;
  switch (target) {
    case Target::Null:
      p->m_backend = std::make_unique<NullRenderBackend>();
      return p;
    case Target::Offscreen:
      p->m_context = EglOffscreenContext::Create(error);
      // GL needs a current context, so the back end is not attempted without one.
      if (!p->m_context) return nullptr;
      p->m_backend = GlRenderBackend::Create(true, error);
      break;
    case Target::Window:
      p->m_backend = GlRenderBackend::Create(false, error);
      break;
  }
  if (!p->m_backend) return nullptr;
  return p;
}

RenderPipeline::~RenderPipeline() {
  // GL objects are deleted in the current context, so the offscreen one is made current before the
  // back end goes. A window target has no m_context here and relies on the caller's.
  if (m_context) m_context->MakeCurrent();
  m_backend.reset();
}

void RenderPipeline::SetUi(const UiDrawList* ui, UiTextureLookup textures) {
  m_ui = ui;
  m_uiTextures = textures;
}

void RenderPipeline::Render(const World& world, int width, int height) {
  m_builder.Build(world, m_frame, width, height, m_ui);
  Submit();
}

void RenderPipeline::Render(int width, int height) {
  m_builder.Build(m_frame, width, height, m_ui);
  Submit();
}

void RenderPipeline::Submit() {
  // RenderFrame::Clear nulls this lookup, so it is set after the build and just before drawing.
  m_frame.uiTextures = m_uiTextures;
  m_backend->Submit(m_frame);
}

bool RenderPipeline::ReadPixels(PixelImage& out) {
  return m_backend->ReadPixels(out);
}

bool RenderPipeline::SaveScreenshot(const std::filesystem::path& path, std::string& error) {
  PixelImage image;
  if (!ReadPixels(image)) {
    error = "no picture to write to '" + path.string() + "': " +
            (m_target == Target::Null ? "runs with --headless draw nothing" : "no frame has been drawn yet");
    return false;
  }
  return PngFile::Write(path, image, error);
}

}  // namespace engine
