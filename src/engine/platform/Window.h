#pragma once
// Window: the program's desktop window and its OpenGL context (SDL2). Resizable, high-DPI aware
// (drawable size in pixels may exceed the window size in points), vsync on unless asked not to.
// Asks for OpenGL 3.3 core and falls back to OpenGL ES 3.0.
//
// PumpEvents handles the window's own keys before the game sees them:
//   F11 or Alt+Enter   toggles fullscreen (desktop resolution)
//   Esc, closing       closeRequested() becomes true
//   F1, the key left of 1 (BackQuote)   the developer console's hook (SetConsoleKeyHandler);
//                      while a handler is set these keys are reserved: the game never sees them
// and hands every other event to the input layer (SdlInput), so Input sees the same keys too
// (Esc included: it also ends the run).
//
//   std::string error;
//   auto window = Window::Create({.width = 1280, .height = 720}, error);
//   if (!window) { /* no display: render offscreen instead */ }
//
// Lifetime: one per process; destroy everything drawing with its context first (the renderer).
// Threading: main thread only (SDL's rule).

#include <functional>
#include <memory>
#include <string>

namespace engine {

class SdlInput;

struct WindowSettings {
  std::string title = "Spinforge";
  int width = 1280;  // points, 1..16384
  int height = 720;  // points, 1..16384
  bool vsync = true;
  bool fullscreen = false;
};

class Window {
 public:
  // Null with a message (naming what failed and what to try) when SDL cannot open a window or a
  // context: no display, no GL driver.
  static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending event (see above). Call once per frame, before the engine's step.
  void PumpEvents();
  void SwapBuffers();

  bool closeRequested() const { return m_closeRequested; }
  void RequestClose() { m_closeRequested = true; }
  bool fullscreen() const { return m_fullscreen; }
  void SetFullscreen(bool on);
  // The picture's size in pixels (what the renderer draws), and the window's in points.
  int drawableWidth() const;
  int drawableHeight() const;
  int width() const;
  int height() const;
  bool gles() const { return m_gles; }
  bool vsync() const { return m_vsync; }

  // Called on F1 or BackQuote key-down (not on repeats). Replaces the previous handler.
  void SetConsoleKeyHandler(std::function<void()> handler) { m_consoleKey = std::move(handler); }

 private:
  Window() = default;

  void* m_window = nullptr;   // SDL_Window
  void* m_context = nullptr;  // SDL_GLContext
  std::unique_ptr<SdlInput> m_input;
  std::function<void()> m_consoleKey;
  int m_swallowKeyUp = 0;  // scancode of a window key whose release the game must not see
  bool m_closeRequested = false;
  bool m_fullscreen = false;
  bool m_gles = false;
  bool m_vsync = false;
};

}  // namespace engine
