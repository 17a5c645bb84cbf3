#pragma once
// SkinnedMeshRenderer: a mesh deformed by bones. Holds the (shared) mesh data and the bone nodes.
// It is a Renderer: drawing skins on the GPU from the bone palette (AppendBoneMatrices), and all
// renderers sharing one SkinnedMeshData share one GPU mesh, so a crowd of one kind is one draw.
// Those meshes sit in a process-wide cache of immutable assets (shared by every world, each entry
// dropped once its geometry is gone).
// BakeMesh skins on the CPU for whoever needs the posed geometry now (the slicer, picking).
//
//   auto& body = node.AddComponent<SkinnedMeshRenderer>();
//   body.SetBones(Skeleton::CollectBones(hips));
//   body.SetSharedMesh(mesh);      // bind poses taken from the bones now if the mesh has none
//   PosedMesh posed;
//   body.BakeMesh(posed);          // in this node's space
//
// Bad data never crashes skinning: an influence naming a missing or destroyed bone is dropped and
// the vertex's other weights renormalised; a vertex left with no weight stays where the mesh puts
// it, relative to this renderer's node. Problems are logged once per mesh, naming the node.
// Normals are transformed by the bones' linear part and renormalised (exact without non-uniform
// scale). The GPU path follows the same rules. worldBounds is conservative: it encloses, around
// each bone, every vertex that bone moves, so it never needs a CPU skinning pass.
// Threading: main thread only; the mesh data itself may be read from the slicing worker.

#include <memory>
#include <vector>

#include "engine/animation/SkinnedMeshData.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/rendering/Renderer.h"

namespace engine {

struct PosedMesh {
  std::vector<Vec3> vertices;  // metres
  std::vector<Vec3> normals;   // unit length; empty when the mesh has none
  Vec3 boundsMin, boundsMax;   // axis-aligned bounds of vertices; both zero for an empty mesh
};

class SkinnedMeshRenderer final : public Renderer {
  SPINFORGE_COMPONENT_FULL(SkinnedMeshRenderer, "Engine.SkinnedMeshRenderer")

 public:
  enum class Space {
    Local,  // the renderer node's space
    World,
  };

  const std::shared_ptr<const SkinnedMeshData>& sharedMesh() const { return m_mesh; }
  // Fills in bind poses from the current bone pose when the mesh has none and bones are set.
  void SetSharedMesh(std::shared_ptr<const SkinnedMeshData> mesh);
  // Copies, for content and the console; prefer sharedMesh in code.
  const SkinnedMeshData& mesh() const;
  void SetMesh(const SkinnedMeshData& mesh) { SetSharedMesh(std::make_shared<const SkinnedMeshData>(mesh)); }

  const std::vector<Handle<Node>>& bones() const { return m_bones; }
  void SetBones(const std::vector<Handle<Node>>& bones);
  const Handle<Node>& rootBone() const { return m_rootBone; }
  void SetRootBone(const Handle<Node>& bone) { m_rootBone = bone; }

  // Bind poses that make the current bone pose the rest pose (see SkinnedMeshData).
  std::vector<Mat4> ComputeBindPoses() const;

  // The mesh as the bones pose it now. False (out emptied) when there is no mesh.
  bool BakeMesh(PosedMesh& out, Space space = Space::Local) const;

  // Renderer: bounds in world metres; the GPU mesh; palette of min(bones, bind poses) bones.
  Bounds worldBounds() const override;
  std::shared_ptr<const Mesh> drawMesh() const override;
  int boneCount() const override;
  void AppendBoneMatrices(std::vector<Mat4>& out) const override;
  Bounds BoundsFromPalette(const Mat4* palette) const override;

  void OnCreate() override;
  void RemapReferences(const ObjectRemap& remap) override;

  // What drawing needs of a SkinnedMeshData, made once per mesh and shared.
  struct DrawData;

 private:
  void ReportProblemsOnce() const;
  const DrawData* drawData() const;

  std::shared_ptr<const SkinnedMeshData> m_mesh;
  std::vector<Handle<Node>> m_bones;
  Handle<Node> m_rootBone;
  mutable bool m_problemsReported = false;
  std::shared_ptr<const SkinnedMeshData> m_geometry;  // as given, before bind poses were taken
  mutable std::shared_ptr<const DrawData> m_draw;     // built on first draw, dropped with the mesh
};

}  // namespace engine
