#pragma once
// Easing: the shapes of a tween's progress. Evaluate maps the fraction of the duration that has
// passed (0..1) to the fraction of the way from start to end. Every ease starts at 0 and ends at 1;
// the Back and Elastic ones overshoot in between (below 0 or above 1), Bounce stays within 0..1.
//
//   float k = engine::Easing::Evaluate(engine::Ease::OutBack, 0.5f);  // about 1.09: past the end
//
// Names follow the usual convention: In eases start slowly, Out eases end slowly, InOut do both.
// Threading: pure functions, any thread.

#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

class Easing {
 public:
  // t is clamped to 0..1 (NaN counts as 0). Exactly 0 at t = 0 and 1 at t = 1 for every ease.
  static float Evaluate(Ease ease, float t);
  // The enumerator's name, e.g. "OutBack"; "Unknown" for a value outside the enumeration.
  static std::string_view Name(Ease ease);
};

}  // namespace engine
