/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into window actions and
 * game input. Create builds everything in order: video system, window, context, swap interval,
 * input layer; the destructor takes it down in reverse. PumpEvents then drains the queue, acting
 * on the window's own keys and feeding the remaining events to the input layer. Close requests are
 * only recorded, so ending the run is up to the caller that polls them.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/SdlInput.h"

namespace engine {
namespace {

// SDL's context attributes are global and persist between calls, so each attempt sets all three
// again: 3.3 core when gles is false, ES 3.0 when it is true.
SDL_GLContext MakeContext(SDL_Window* window, bool gles) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  return SDL_GL_CreateContext(window);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error) {
  // Checked before SDL starts, so a refusal has nothing to undo. 16384 passes, 0 and 16385 do not.
  if (settings.width < 1 || settings.height < 1 || settings.width > 16384 || settings.height > 16384) {
    error = fmt::format("a window of {}x{} is not possible; use 1 to 16384 points per side", settings.width,
                        settings.height);
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("no window: SDL could not start its video system (") + SDL_GetError() + ")";
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not reach.
  std::unique_ptr<Window> w(new Window);
  // Buffer attributes shape the window's pixel format, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The context profile must be chosen before the window exists on some drivers.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
  if (!window) {
    error = std::string("no window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return nullptr;
  }
  w->m_window = window;
  SDL_GLContext context = MakeContext(window, false);
  if (!context) {
    context = MakeContext(window, true);
    w->m_gles = true;
  }
  if (!context) {
    error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context for the window (") + SDL_GetError() + ")";
    return nullptr;  // the destructor closes the window
  }
  w->m_context = context;
  // The swap interval belongs to the current context, so this precedes the vsync calls.
  SDL_GL_MakeCurrent(window, context);
  // Adaptive vsync first (no stall on a missed frame), plain vsync otherwise.
  w->m_vsync = settings.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  w->m_fullscreen = settings.fullscreen;
  // Made last: a window that Create returns has its input layer, which PumpEvents uses without a
  // null check.
  w->m_input = std::make_unique<SdlInput>();
  return w;
}

Window::~Window() {
  // Input goes while SDL still runs, and the context before the window it draws to. The null
  // checks cover a Create that gave up halfway.
  m_input.reset();
  if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  if (m_window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(m_window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
      0) {
    Log::Warning("fullscreen could not be {}: {}", on ? "entered" : "left", SDL_GetError());
    return;
  }
  // Reached only on success, so after a refused switch the next toggle asks for the same mode
  // again.
  m_fullscreen = on;
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &w, &h);
  return h;
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(m_window), &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(m_window), &w, &h);
  return h;
}

void Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
      m_closeRequested = true;
    } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      const SDL_Scancode key = e.key.keysym.scancode;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDL_SCANCODE_F11 || (alt && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER))) {
        SetFullscreen(!m_fullscreen);
        m_swallowKeyUp = key;
        continue;  // the window's own key: Alt+Enter must not also press Enter in the game
      }
      // No continue here: Esc goes on to the input layer as well.
      if (key == SDL_SCANCODE_ESCAPE) m_closeRequested = true;
      if ((key == SDL_SCANCODE_F1 || key == SDL_SCANCODE_GRAVE) && m_consoleKey) {
        m_consoleKey();
        m_swallowKeyUp = key;
        continue;  // reserved for the console: the game never sees these keys
      }
    }
    // The release of a key acted on above is dropped once, matching its hidden press; 0 means none
    // is awaited.
    if (e.type == SDL_KEYUP && m_swallowKeyUp != 0 && e.key.keysym.scancode == m_swallowKeyUp) {
      m_swallowKeyUp = 0;
      continue;
    }
    // Measured anew for each event, since a fullscreen toggle earlier in this loop can change both
    // sizes.
    const Vec2 windowSize{static_cast<float>(width()), static_cast<float>(height())};
    const Vec2 drawableSize{static_cast<float>(drawableWidth()), static_cast<float>(drawableHeight())};
    m_input->Feed(e, windowSize, drawableSize);
  }
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
}

}  // namespace engine
