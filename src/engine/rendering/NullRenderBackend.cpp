/*
 * Tallies a frame's work from its batches alone, without a graphics context.
 */
#include "engine/rendering/NullRenderBackend.h"

namespace engine {

RenderStats CountFrame(const RenderFrame& frame) {
  RenderStats s;
  s.drawCalls = frame.DrawCallCount();
  s.passes = static_cast<int>(frame.passes.size());
  for (const CameraPass& p : frame.passes) {
    for (const auto* list : {&p.opaque, &p.blended})
      for (const MeshBatch& b : *list) {
        s.instances += static_cast<int>(b.instanceCount);
        // Instances multiply the mesh's triangles: 10 copies of a 36-index box count as 120. The
        // pointer is followed unchecked, so each batch needs a mesh.
        s.triangles += static_cast<int>(b.instanceCount * (b.mesh->triangles.size() / 3));
      }
    for (const EffectBatch& e : p.effects) s.triangles += static_cast<int>(e.vertexCount / 3);
    for (const WorldUiBatch& u : p.worldUi) s.triangles += static_cast<int>(u.indexCount / 3);
  }
  return s;
}

}  // namespace engine
