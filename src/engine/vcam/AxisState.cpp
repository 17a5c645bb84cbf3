/*
 * Advances an axis value by its input and brings it back within its bounds.
 */
#include "engine/vcam/AxisState.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AxisState::Update(float seconds) {
  if (std::isfinite(inputAxisValue) && std::isfinite(seconds)) value += inputAxisValue * maxSpeed * seconds;
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float range = hi - lo;
  if (value >= lo && value <= hi) return;
  if (wrap && range > 0) {
    value = lo + std::fmod(value - lo, range);
    // fmod keeps the sign: in -180..180, -190 leaves -10, giving -190, and adding 360 gives 170.
    if (value < lo) value += range;
  } else {
    value = std::clamp(value, lo, hi);
  }
}

}  // namespace engine
