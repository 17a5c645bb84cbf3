/*
 * Reads the current event system's drag threshold at Start and writes the scaled value back in
 * place, so running it again would scale an already scaled number.
 */
#include "utilities/DragThresholdUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/events/EventSystem.h"

namespace ZelvoGames::Internal::Utilities {

int DragThresholdUtil::ScaledThreshold(int threshold, float dpi) {
  // NaN would pass through the clamp below and make the int cast undefined.
  if (!std::isfinite(dpi) || dpi <= 0) return threshold;
  // Computed in double so the product cannot overflow int: 10 at 320 dpi gives 20; at 120 dpi it
  // gives 7, and the final max restores 10.
  double scaled = std::trunc(static_cast<double>(dpi) * threshold / 160.0);
  // A freak density must not wrap the threshold round to a negative number.
  scaled = std::clamp(scaled, static_cast<double>(std::numeric_limits<int>::min()),
                      static_cast<double>(std::numeric_limits<int>::max()));
  return std::max(threshold, static_cast<int>(scaled));
}

void DragThresholdUtil::Start() {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) {
    engine::Log::Warning(
        "DragThresholdUtil on '{}': no active EventSystem at the first frame, so the drag threshold was not "
        "scaled; add an EventSystem to the scene",
        node().name());
    return;
  }
  events->pixelDragThreshold = ScaledThreshold(events->pixelDragThreshold, engine::Screen::dpi());
}

}  // namespace ZelvoGames::Internal::Utilities
