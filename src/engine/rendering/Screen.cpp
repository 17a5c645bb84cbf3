/*
 * Holds the one set of display values behind the static Screen calls and tells listeners when a
 * setter has run. Getters work out a safe area or orientation when none has been set. Setters
 * correct bad input, store the result and then notify, so a listener that reads Screen sees the
 * new values. Listeners are called even when the new value equals the old one.
 */
#include "engine/rendering/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Signal.h"

namespace engine {

namespace {

// The display's values: Reset puts these back, while the listeners stay connected.
struct ScreenState {
  int width = 1280, height = 720;
  float dpi = 96;
  UiRect safeArea;
  bool hasSafeArea = false;
  ScreenOrientation orientation = ScreenOrientation::Unknown;
};

// A function-local static is built on first use, so it is ready even for calls made during static
// start-up.
ScreenState& S() {
  static ScreenState state;
  return state;
}

Signal<>& Changed() {
  static Signal<> changed;
  return changed;
}

void Notify() {
  Changed().Emit();
}

// Keeps an explicit safe area inside the screen; says so when it had to cut it.
UiRect ClipToScreen(UiRect area, bool report) {
  // Clamps two opposite corners and rebuilds the size from them. On a 1280 x 720 screen, an area
  // at (-10, 0) of 1300 x 700 has its x edges at -10 and 1290, clamped to 0 and 1280, which gives
  // 1280 x 700 at (0, 0).
  float w = static_cast<float>(S().width), h = static_cast<float>(S().height);
  float x0 = std::clamp(area.x, 0.0f, w), y0 = std::clamp(area.y, 0.0f, h);
  float x1 = std::clamp(area.xMax(), 0.0f, w), y1 = std::clamp(area.yMax(), 0.0f, h);
  UiRect clipped{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  if (report && !(clipped == area))
    Log::Warning(
        "Screen: safe area ({}, {}, {} x {}) reaches outside the screen; it was clipped to the screen's "
        "{} x {} pixels",
        area.x, area.y, area.width, area.height, S().width, S().height);
  return clipped;
}

}  // namespace

int Screen::width() {
  return S().width;
}
int Screen::height() {
  return S().height;
}
float Screen::dpi() {
  return S().dpi;
}

UiRect Screen::safeArea() {
  if (!S().hasSafeArea) return {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
  return S().safeArea;
}

ScreenOrientation Screen::orientation() {
  // A square screen counts as landscape, since only a greater height gives portrait.
  if (S().orientation != ScreenOrientation::Unknown) return S().orientation;
  return S().height > S().width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::SetSize(int widthPixels, int heightPixels) {
  if (widthPixels < 1 || heightPixels < 1)
    Log::Warning("Screen: size {} x {} is not a screen; each side is taken as at least 1 pixel", widthPixels,
                 heightPixels);
  S().width = std::max(1, widthPixels);
  S().height = std::max(1, heightPixels);
  // ClipToScreen reads the stored size, so this must follow the two lines above. The clipped area
  // replaces the old one, so a later, larger size does not bring back what was cut.
  if (S().hasSafeArea) S().safeArea = ClipToScreen(S().safeArea, false);
  Notify();
}

void Screen::SetDpi(float dotsPerInch) {
  if (!std::isfinite(dotsPerInch) || dotsPerInch < 0) {
    Log::Warning("Screen: dpi {} is not a density; it is taken as 0 (unknown). Pass dots per inch, e.g. 460",
                 dotsPerInch);
    dotsPerInch = 0;
  }
  S().dpi = dotsPerInch;
  Notify();
}

void Screen::SetSafeArea(UiRect area) {
  if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
      !std::isfinite(area.height)) {
    Log::Warning("Screen: safe area has a non-finite number; the whole screen is taken as safe");
    ClearSafeArea();
    // ClearSafeArea has already notified, so going on would call the listeners twice.
    return;
  }
  UiRect clipped = ClipToScreen(area, true);
  if (clipped.width <= 0 || clipped.height <= 0) {
    Log::Warning("Screen: safe area is empty once inside the screen; the whole screen is taken as safe");
    S().hasSafeArea = false;
  } else {
    S().safeArea = clipped;
    S().hasSafeArea = true;
  }
  Notify();
}

void Screen::ClearSafeArea() {
  S().hasSafeArea = false;
  Notify();
}

void Screen::SetOrientation(ScreenOrientation orientation) {
  S().orientation = orientation;
  Notify();
}

void Screen::Reset() {
  S() = ScreenState{};
  Notify();
}

Subscription Screen::AddChangeListener(std::function<void()> listener) {
  return Changed().Connect(std::move(listener));
}

}  // namespace engine
