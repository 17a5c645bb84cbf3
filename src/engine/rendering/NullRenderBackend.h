#pragma once
// NullRenderBackend: the back end of headless runs. Accepts frames, draws nothing, counts.

#include "engine/rendering/RenderBackend.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
 public:
  std::string_view name() const override { return "null"; }
  void Submit(const RenderFrame& frame) override { m_stats = CountFrame(frame); }
  RenderStats lastStats() const override { return m_stats; }
  bool ReadPixels(PixelImage&) override { return false; }

 private:
  RenderStats m_stats;
};

}  // namespace engine
