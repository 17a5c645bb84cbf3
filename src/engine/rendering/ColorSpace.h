#pragma once
// ColorSpace: linear ↔ sRGB transfer (the standard piecewise curve). Colours are linear
// everywhere in the engine; the GL back end encodes them on output, and these are the same curve
// on the CPU for clear colours, pictures read back, and tests that compare pixels with materials.
//
//   Color onScreen = ColorSpace::Encode(material.color());  // what a screenshot's pixel reads

#include "engine/core/Color.h"

namespace engine {

struct ColorSpace {
  // Channel values are clamped to 0..1 first; alpha passes through unchanged.
  static float LinearToSrgb(float linear);
  static float SrgbToLinear(float encoded);
  static Color Encode(Color linear);
  static Color Decode(Color encoded);
};

}  // namespace engine
