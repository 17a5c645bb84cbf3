/*
 * Empties a frame so it can be rebuilt, and counts the draws it asks for by adding up its passes
 * and overlay UI commands.
 */
#include "engine/rendering/RenderFrame.h"

#include "engine/rendering/UiDrawList.h"

namespace engine {

void RenderFrame::Clear() {
  // Dropping the passes also releases the frame's shared hold on their meshes.
  passes.clear();
  instanceTexels.clear();
  effectVertices.clear();
  worldUiIndices.clear();
  ui = nullptr;
  uiTextures = nullptr;
}

int RenderFrame::DrawCallCount() const {
  int n = 0;
  for (const CameraPass& p : passes) {
    if (p.clearFlags == CameraClearFlags::Skybox) ++n;
    n += static_cast<int>(p.opaque.size() + p.blended.size() + p.effects.size() + p.worldUi.size());
  }
  if (ui)
    for (const UiDrawCommand& c : ui->commands)
      if (c.indexCount > 0) ++n;
  return n;
}

}  // namespace engine
