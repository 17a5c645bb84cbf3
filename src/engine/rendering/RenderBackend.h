#pragma once
// RenderBackend: draws RenderFrames. GlRenderBackend draws with OpenGL 3.3 core or OpenGL ES 3.0
// into a window or an offscreen framebuffer; NullRenderBackend draws nothing (headless runs) but
// counts what it would have drawn, so the same frames can be checked without a GPU.
//
// Threading: the thread that owns the graphics context (the main thread).

#include <string_view>

#include "engine/rendering/PixelImage.h"
#include "engine/rendering/RenderFrame.h"

namespace engine {

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int triangles = 0;
  int passes = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual std::string_view name() const = 0;
  // Draws the frame into the picture (replacing the previous one).
  virtual void Submit(const RenderFrame& frame) = 0;
  // What the last Submit issued.
  virtual RenderStats lastStats() const = 0;
  // The last submitted picture; false when there is none (the null back end).
  virtual bool ReadPixels(PixelImage& out) = 0;
};

// Counts without drawing.
RenderStats CountFrame(const RenderFrame& frame);

}  // namespace engine
