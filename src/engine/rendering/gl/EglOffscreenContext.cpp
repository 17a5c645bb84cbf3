/*
 * Opens an EGL display, asks it for a desktop OpenGL context and then for an OpenGL ES one, and
 * makes the result current with no surface at all. Create runs these steps in order and stops at
 * the first that fails, returning null with the reason and EGL's error code in its error argument.
 * The finished object owns the context and releases it when destroyed.
 */
#include "engine/rendering/gl/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace engine {
namespace {

// eglGetError also resets the thread's error, so call this once per failure and before another EGL
// call replaces the code.
std::string EglErrorText() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(eglGetError()));
  return buf;
}

EGLDisplay SurfacelessDisplay() {
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // Both tests are needed: eglGetProcAddress may return a pointer for a function the display
  // platform does not support, and the extension query gives null where EGL has no client
  // extensions.
  if (getPlatformDisplay && extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless"))
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

EGLContext TryContext(EGLDisplay display, bool gles) {
  // The bound API decides which kind of context eglCreateContext makes, so it is chosen before
  // anything else.
  if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) return EGL_NO_CONTEXT;
  // clang-format off
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                  EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // Finding no config is not yet a failure: the context is then requested without one, which works
  // where EGL supports config-less contexts, as no surface is ever drawn to.
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) config = nullptr;
  const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                            EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  const EGLint es[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  // clang-format on
  return eglCreateContext(display, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, gles ? es : desktop);
}

}  // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::Create(std::string& error) {
  EGLDisplay display = SurfacelessDisplay();
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    error = "offscreen rendering is not available: EGL could not open a surfaceless display (error " +
            EglErrorText() + "); install libegl-mesa0 and libgl1-mesa-dri, or run with --headless";
    return nullptr;
  }
  // From here on ctx holds the display and later the context, so an early return lets the
  // destructor release what was made.
  std::unique_ptr<EglOffscreenContext> ctx(new EglOffscreenContext);
  ctx->m_display = display;
  EGLContext context = TryContext(display, false);
  if (context == EGL_NO_CONTEXT) {
    context = TryContext(display, true);
    ctx->m_gles = true;
  }
  if (context == EGL_NO_CONTEXT) {
    error =
        "offscreen rendering is not available: EGL made neither an OpenGL 3.3 nor an OpenGL ES 3.0 "
        "context (error " +
        EglErrorText() + "); run with --headless";
    return nullptr;  // the destructor terminates the display
  }
  ctx->m_context = context;
  if (!ctx->MakeCurrent()) {
    error =
        "offscreen rendering is not available: the EGL context cannot be made current without a "
        "surface (error " +
        EglErrorText() + "); run with --headless";
    return nullptr;
  }
  return ctx;
}

bool EglOffscreenContext::MakeCurrent() {
  return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
}

EglOffscreenContext::~EglOffscreenContext() {
  if (!m_display) return;
  // Unbound first, because EGL puts off destroying a context for as long as it is current on a
  // thread.
  eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (m_context) eglDestroyContext(m_display, m_context);
  // The display stays initialised for the rest of the process: terminating it unloads the
  // driver, the next context would load it again (tens of milliseconds with a software
  // rasteriser), and the driver's own small start-up allocations would read as leaks of an
  // unloaded library at exit. eglInitialize on an initialised display is cheap.
  eglReleaseThread();
}

}  // namespace engine
