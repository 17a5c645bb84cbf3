#pragma once
// The engine's clock as the input classes read it: real seconds since start, or 0 when no engine
// runs (input may be fed, and bad input reported, before an engine exists or after it has gone).
//
// Threading: main thread only.

#include "engine/core/Engine.h"

namespace engine {

class InputTime {
 public:
  // As of the current frame's start: what rate limits and frame-stamped state compare against.
  static double FrameStart() {
    return Engine::HasCurrent() ? Engine::Current().clock().realtimeSinceStartup : 0.0;
  }
  // As of this moment: the stamp of an event that arrives without one.
  static double Now() { return Engine::HasCurrent() ? Engine::Current().RealtimeNow() : 0.0; }
};

}  // namespace engine
