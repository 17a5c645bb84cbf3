#pragma once
// AxisState: one input-driven axis of a camera rig, such as an orbit's heading.
//
// Each Update moves value by inputAxisValue × maxSpeed × seconds. Past either end the value wraps
// round (wrap) or stops at the end; a value exactly at an end is left there, so setting value to
// maxValue reads back as maxValue. inputAxisValue is kept between frames: whoever drives the axis
// sets it each frame (or leaves it, and the axis keeps turning).
//
// Units: value, minValue, maxValue in degrees; maxSpeed in degrees per second at input 1.

namespace engine {

struct AxisState {
  float value = 0.0f;
  float minValue = -180.0f;
  float maxValue = 180.0f;
  bool wrap = true;
  float maxSpeed = 300.0f;
  float inputAxisValue = 0.0f;

  void Update(float seconds);
};

}  // namespace engine
