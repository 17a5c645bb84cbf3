#pragma once
// SdlInput: turns SDL events from the window's event pump into InputEvents, in pixels with y up.
// It opens a game controller when SDL announces one and closes it when it goes, and it ignores
// SDL's synthetic events (mouse events made from touches, touches made from the mouse), so one
// finger is one pointer and one click is one click.
//
// The window calls it for every event it pumps, with the window's size in points
// (SDL_GetWindowSize) and its drawable size in pixels (SDL_GL_GetDrawableSize); on a high-DPI
// screen these differ, and mouse coordinates, which SDL gives in points, are scaled to pixels:
//
//   SDL_Event e;
//   while (SDL_PollEvent(&e)) sdlInput.Feed(e, windowSize, drawableSize);  // then engine.Step()
//
// Conversions: mouse positions are pixel centres ((x + 0.5) · scale, flipped), finger positions
// are SDL's normalised window coordinates times the drawable size, flipped. Only the left mouse
// button is a pointer; other buttons are ignored. Stick y axes are negated so up is positive.
// Losing focus sends InputEvent::Type::ReleaseAll. Each event keeps SDL's own time stamp (whole
// milliseconds), moved onto the engine's clock: its age against SDL_GetTicks() is taken off
// Engine::RealtimeNow(). A stamp of 0, one from the future or one older than 5 s (a stalled frame,
// a suspended app) counts as "now", so times never run backwards past the frame being built.
//
// Lifetime: one per window, after SDL_Init with SDL_INIT_GAMECONTROLLER (without it SDL announces
// no pads); destroy it before SDL_Quit. Threading: main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/platform/Input.h"
#include "engine/platform/RateLimitedLog.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // The InputEvents for one SDL event (none for events that are not input). windowSize in points,
  // drawableSize in pixels; a size that is not positive and finite drops pointer events (logged).
  std::vector<InputEvent> Translate(const SDL_Event& event, Vec2 windowSize, Vec2 drawableSize);
  // The engine time (real seconds since start) of an SDL stamp taken when SDL_GetTicks() read
  // `ticksNow`, both in milliseconds since SDL started; `engineNow` is Engine::RealtimeNow().
  static double EventTime(std::uint32_t stamp, std::uint32_t ticksNow, double engineNow);
  // Translate, then Input::Instance().Inject each event in order.
  void Feed(const SDL_Event& event, Vec2 windowSize, Vec2 drawableSize);

  // engine::Key for an SDL scancode; Key::Unknown for keys this program has no name for.
  static Key KeyFromScancode(int scancode);

  // Game controllers this object has open (by SDL instance id, the InputEvent's gamepad number).
  int openControllers() const { return static_cast<int>(m_controllers.size()); }

 private:
  struct Finger {
    std::int64_t touch;
    std::int64_t finger;
    int source;
  };
  struct Controller {
    int instance;
    _SDL_GameController* pad;
  };
  int SourceFor(std::int64_t touch, std::int64_t finger, bool down, bool up);
  void OpenController(int deviceIndex, std::vector<InputEvent>& out);
  void CloseController(int instance, std::vector<InputEvent>& out);

  std::vector<Finger> m_fingers;  // fingers down now
  int m_nextSource = 1;
  std::vector<Controller> m_controllers;
  RateLimitedLog m_log{2, 5.0};
};

}  // namespace engine
