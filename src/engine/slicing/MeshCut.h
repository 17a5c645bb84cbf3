#pragma once
// MeshCut: cuts one mesh (skinned or plain) along a plane into two closed halves. Pure data in,
// data out: this is the part of a cut that runs on a slicing worker, so it touches no node, no
// component and no shared state, and may run on any thread.
//
//   MeshCutInput in;
//   in.skinned = renderer.sharedMesh();
//   in.palette = posedPalette;            // bind space -> renderer node space, one per bone
//   in.plane = worldPlane.Transformed(rendererWorldToLocal);
//   MeshCutResult out = CutMesh(in);
//   if (out.cut) { ...out.negative.skinned, out.negative.skinnedCap, out.negative.edges... }
//
// What it does:
// - Which side a vertex is on is decided where the mesh is drawn now: a skinned vertex is posed
//   with the palette first (empty palette: the mesh as stored). Vertices within kOnPlane metres of
//   the plane count as on it, so a plane through a vertex or along a face leaves no slivers.
// - Triangles across the plane are split; the new vertices interpolate, in the mesh's own space,
//   position, normal, colour and the four bone weights (the two vertices' influences merged, the
//   four largest kept, renormalised to 1). An edge shared by two triangles gives both of them the
//   same new vertex, bit for bit, so the halves stay watertight.
// - Each side keeps only its own triangles (a triangle lying in the plane goes to the side its
//   back faces: it is that half's surface there).
// - The opening of each side is closed by cap triangles built from the side's open cut loops
//   (several loops, non-convex loops and loops with holes inside them) by a polygon tessellator.
//   Caps face out of their half: the negative half's cap along +plane.normal, the positive half's
//   along −plane.normal, wound clockwise seen from the front like every mesh (Mesh.h). Cap vertices
//   are the loop vertices (same position and weights), with the cap's normal, so a skinned cap
//   bends with its half and never opens a gap.
// - Loops of overlapping closed parts (a character built from overlapping primitives) are each
//   capped on their own, so every edge of a loop is used by exactly one side triangle and one cap
//   triangle.
//
// Limits: a skinned mesh indexes at most palette.size() bones (an influence past the palette, or a
// triangle index out of range, is skipped and counted in skippedTriangles; the cut goes on).
// Open input meshes give open loops; those are not capped (counted in openLoops).
// Units: metres. Threading: any thread; inputs are only read.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/animation/SkinnedMeshData.h"
#include "engine/core/Mat4.h"
#include "engine/core/Plane.h"
#include "engine/rendering/Mesh.h"

namespace engine {

struct MeshCutInput {
  // Exactly one of the two is set.
  std::shared_ptr<const SkinnedMeshData> skinned;
  std::shared_ptr<const Mesh> plain;
  // Skinned only: per bone, the matrix that takes a point of the mesh (bind space) to the renderer
  // node's space as the bones stand now, i.e. inverse(renderer local-to-world) × bone
  // local-to-world × bindPoses[i]. Empty: vertices are classified as stored.
  std::vector<Mat4> palette;
  // In the renderer node's space (where palette puts the vertices).
  Plane plane;
  // Triangles from this one on (a triangle number, not an index into triangles) are the cap a
  // former cut left over this mesh, merged in by the slicer so that a half cut again closes again:
  // they are cut like the rest, but their pieces come out in the sides' caps (keeping their own
  // normals), next to the new cap triangles. The default: none.
  std::size_t sectionTriangleStart = static_cast<std::size_t>(-1);
};

// One closed loop of a cut, on one side: its vertices in order (mesh space), each with the cap's
// normal there (mesh space, unit length, pointing out of that side's half) and its bone weights.
struct CutEdge {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<BoneWeight> boneWeights;  // skinned meshes; empty for plain ones
};

struct MeshCutSide {
  // The side's triangles: skinned for a skinned input (bind poses copied), plain for a plain one.
  std::shared_ptr<SkinnedMeshData> skinned;
  std::shared_ptr<Mesh> plain;
  // The cap over the side's opening, in the same form (null when the side has no closed loop).
  std::shared_ptr<SkinnedMeshData> skinnedCap;
  std::shared_ptr<Mesh> plainCap;
  std::vector<CutEdge> edges;
  std::size_t triangleCount = 0;  // side triangles, cap (and former caps' pieces) not included
};

struct MeshCutResult {
  // True when there are triangles on both sides: the mesh was really cut.
  bool cut = false;
  MeshCutSide negative;  // SignedDistance < 0
  MeshCutSide positive;
  std::size_t skippedTriangles = 0;  // bad indices or influences (see Limits)
  std::size_t openLoops = 0;         // cut loops that did not close (open input mesh)
};

// Distance within which a vertex counts as lying on the plane (metres).
inline constexpr float kOnPlane = 1e-5f;

MeshCutResult CutMesh(const MeshCutInput& input);

}  // namespace engine
