/*
 * Plays each haptic pulse as a two-motor rumble on one controller handle shared by the process,
 * opened on demand. The constructor starts SDL's controller subsystem and registers the pulse
 * function; the destructor undoes both in reverse.
 */
#include "engine/platform/GamepadRumble.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"

namespace engine {
namespace {

SDL_GameController* g_pad = nullptr;

SDL_GameController* OpenPad() {
  SDL_GameControllerUpdate();
  // Unless the cached pad is still attached, its handle is closed before the scan, so another
  // connected controller can take its place.
  if (g_pad && SDL_GameControllerGetAttached(g_pad)) return g_pad;
  if (g_pad) {
    SDL_GameControllerClose(g_pad);
    g_pad = nullptr;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i) && (g_pad = SDL_GameControllerOpen(i))) break;
  return g_pad;
}

void Rumble(HapticPulse pulse) {
  struct Strength {
    Uint16 low, high;
    Uint32 ms;
  };
  // Indexed by the numeric HapticPulse value, so the rows must follow the enum's order.
  static constexpr Strength strengths[] = {
      {0x1800, 0x3000, 40},   // light
      {0x5000, 0x7000, 80},   // medium
      {0x7000, 0xB000, 220},  // success
      {0xF000, 0x6000, 400},  // failure
  };
  SDL_GameController* pad = OpenPad();
  if (!pad) return;
  const Strength& s = strengths[static_cast<int>(pulse)];
  SDL_GameControllerRumble(pad, s.low, s.high, s.ms);  // pads without motors say no; that is fine
}

}  // namespace

GamepadRumble::GamepadRumble() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning("gamepad rumble is off: SDL could not start game controllers: {}", SDL_GetError());
    return;
  }
  m_available = true;
  Haptics::SetOutput(&Rumble);
}

GamepadRumble::~GamepadRumble() {
  if (!m_available) return;
  // Unhooked first, so no later pulse reaches Rumble once SDL's subsystem has quit.
  Haptics::SetOutput(nullptr);
  if (g_pad) SDL_GameControllerClose(g_pad);
  g_pad = nullptr;
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace engine
