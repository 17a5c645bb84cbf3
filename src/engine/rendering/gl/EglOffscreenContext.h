#pragma once
// EglOffscreenContext: an OpenGL context with no window and no display server (EGL's
// surfaceless platform), for screenshots in CI and runs on machines without a display. Asks for
// OpenGL 3.3 core first and falls back to OpenGL ES 3.0. Drawing goes into a framebuffer object
// (GlRenderBackend makes one when it is told it is offscreen).
//
//   std::string error;
//   auto context = EglOffscreenContext::Create(error);   // current on this thread on success
//   if (!context) Log::Error(error);
//
// Lifetime: one at a time per process; destroying it releases the context. The EGL display (and
// so the driver) stays initialised until the process ends, so later contexts start quickly.
// Threading: current on the creating thread only.

#include <memory>
#include <string>

namespace engine {

class EglOffscreenContext {
 public:
  static std::unique_ptr<EglOffscreenContext> Create(std::string& error);
  ~EglOffscreenContext();
  EglOffscreenContext(const EglOffscreenContext&) = delete;
  EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

  bool gles() const { return m_gles; }
  bool MakeCurrent();

 private:
  EglOffscreenContext() = default;
  void* m_display = nullptr;
  void* m_context = nullptr;
  bool m_gles = false;
};

}  // namespace engine
