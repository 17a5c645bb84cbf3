#pragma once
// Screen: the size, density, safe area and orientation of the display the UI is laid out on.
// The platform layer (or a test, or the headless runner) sets them; every canvas reads them.
//
// Units: pixels, (0, 0) at the lower-left, y up; dpi is dots per inch (0 means unknown). The safe
// area is the part of the screen not covered by notches, rounded corners or system bars; it
// follows the full screen until one is set, and is clipped to the screen when either changes.
//
// This is the one home of the picture size: cameras, the frame builder (which sets it to the size
// of each frame it builds) and the UI all read it here.
//
// Lifetime: process-wide values, like the display they describe (not world state): 1280×720 at
// 96 dpi, landscape, until set. Threading: main thread.

#include <functional>

#include "engine/core/Subscription.h"
#include "engine/rendering/UiRect.h"

namespace engine {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static UiRect safeArea();
  // The orientation set last; without one, portrait when taller than wide, else landscape left.
  static ScreenOrientation orientation();

  // Sizes below 1 pixel are taken as 1 (logged). Keeps an explicit safe area, clipped to the size.
  static void SetSize(int widthPixels, int heightPixels);
  // A negative or non-finite value is logged and taken as 0 (unknown).
  static void SetDpi(float dotsPerInch);
  // Clipped to the screen (logged when it had to be); an empty area falls back to the full screen.
  static void SetSafeArea(UiRect area);
  // Back to "the whole screen is safe".
  static void ClearSafeArea();
  static void SetOrientation(ScreenOrientation orientation);
  // Back to the start-up values (tests).
  static void Reset();

  // Called after every change of size, dpi, safe area or orientation, until the subscription ends
  // (the dispatch rule of Signal.h).
  [[nodiscard]] static Subscription AddChangeListener(std::function<void()> listener);
};

}  // namespace engine
