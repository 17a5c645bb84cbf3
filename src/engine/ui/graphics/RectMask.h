#pragma once
// RectMask: clips everything below its node to its rectangle (the screen-aligned box around it
// when rotated), for drawing and for pointers alike: a hidden part of a scroll list cannot be
// pressed. The mask's own graphics are not clipped. Nested masks intersect.

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {
  SPINFORGE_COMPONENT_FULL(RectMask, "Engine.RectMask")

 public:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
