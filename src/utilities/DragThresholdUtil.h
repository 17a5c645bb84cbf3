#pragma once
// DragThresholdUtil: on its first frame, scales the UI event system's drag threshold with the
// screen's density. The authored threshold d (pixels) is meant for a 160-dpi screen:
//   threshold = max(d, truncate(dpi × d / 160))
// so it grows on denser screens and never shrinks below d. An unknown density (0) or a missing
// event system leaves everything as it is (the latter is logged: add an EventSystem to the scene).

#include "engine/core/Component.h"

namespace ZelvoGames::Internal::Utilities {

class DragThresholdUtil : public engine::Component {
  SPINFORGE_COMPONENT_FULL(DragThresholdUtil, "ZelvoGames.Internal.Utilities.DragThresholdUtil")

  // The rule itself: d in pixels, dpi in dots per inch.
  static int ScaledThreshold(int threshold, float dpi);

  void Start() override;
};

}  // namespace ZelvoGames::Internal::Utilities
