#pragma once
// ZoomSliderData: the console's spring-back slider value. A debuggable member of this type gets the
// spring-back slider widget in the live debug panel, which returns to 0 when released.

namespace ZelvoGames::ZelvoConsole {

struct ZoomSliderData {
  // Slider position, unitless, in the range the widget's template sets; 0 is rest.
  float value = 0;

  bool operator==(const ZoomSliderData&) const = default;
};

}  // namespace ZelvoGames::ZelvoConsole
