#pragma once
// MeshBuilder: gathers flat-shaded, per-vertex-coloured triangles from a few low-poly primitives
// and hands them out as a static Mesh or as skinned mesh data. Every primitive is closed (no holes)
// and wound clockwise seen from outside, so whole models stay closed and face outwards.
//
//   MeshBuilder b;
//   b.SetColor(palette::kWood);  b.Box({0, 0.5f, 0}, {1, 1, 1});
//   b.SetTransform({2, 0, 0}, Quat::Euler({0, 45, 0}));  b.Cylinder({}, 1.0f, 0.3f, 0.0f, 6);  // a cone
//   std::shared_ptr<const engine::Mesh> mesh = b.ToSharedMesh("Thing");
//
// Units: metres. Each triangle owns its three vertices (flat shading), so a builder holds
// 3 × triangles vertices. The placement transform (SetTransform) and the colour and bone weight of
// new vertices stay in force until changed. Plain value type; not thread-safe.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SkinnedMeshData.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/rendering/Mesh.h"

namespace artkit {

class MeshBuilder {
 public:
  // Placement of the primitives that follow: scale, then rotate, then translate.
  void SetTransform(engine::Vec3 position, engine::Quat rotation = {},
                    engine::Vec3 scale = engine::Vec3::One());
  void ResetTransform() { SetTransform({}); }
  void SetColor(engine::Color color) { m_color = color; }
  // The bone (index into the renderer's bone list) that new vertices follow with full weight.
  void SetBone(int bone);
  // New vertices shared between two bones (weightB of them on boneB), e.g. a joint's ball.
  void SetBlend(int boneA, int boneB, float weightB);

  // Primitives, in the placement's frame.
  void Triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);  // clockwise seen from outside
  void Quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d);
  void Box(engine::Vec3 center, engine::Vec3 size);
  // A box whose top face (at center.y + height / 2) is topSize.x × topSize.y and bottom face is
  // bottomSize.x × bottomSize.y (x by z); topOffset shifts the top face sideways (x, z).
  void TaperedBox(engine::Vec3 center, engine::Vec2 bottomSize, engine::Vec2 topSize, float height,
                  engine::Vec2 topOffset = {});
  // Upright prism or frustum of `sides` (>= 3) from base upwards; topRadius 0 makes a cone.
  void Cylinder(engine::Vec3 base, float height, float bottomRadius, float topRadius, int sides);
  // A low-poly ellipsoid: rings >= 2 bands from pole to pole, segments >= 3 around.
  void Sphere(engine::Vec3 center, engine::Vec3 radii, int rings = 4, int segments = 6);
  // A flat outline in the XY plane (a simple polygon, either winding), extruded along Z from
  // -depth / 2 to depth / 2. The caps are fans from the outline's centroid, so the outline must be
  // star-shaped around it (every convex outline is).
  void Extrude(const std::vector<engine::Vec2>& outline, float depth);
  // Appends another builder's triangles through the current placement (colours and weights kept).
  void Append(const MeshBuilder& other);

  std::size_t vertexCount() const { return m_positions.size(); }
  std::size_t triangleCount() const { return m_positions.size() / 3; }
  const std::vector<engine::Vec3>& positions() const { return m_positions; }

  engine::Mesh ToMesh(std::string name) const;
  std::shared_ptr<const engine::Mesh> ToSharedMesh(std::string name) const;
  // Bind poses are left to the caller (they depend on the skeleton's rest pose).
  engine::SkinnedMeshData ToSkinned() const;

 private:
  engine::Vec3 Place(engine::Vec3 p) const;
  std::vector<int> Triangles() const;
  void Emit(engine::Vec3 worldA, engine::Vec3 worldB, engine::Vec3 worldC, engine::Color color,
            const engine::BoneWeight& weight);

  engine::Vec3 m_position;
  engine::Quat m_rotation;
  engine::Vec3 m_scale = engine::Vec3::One();
  bool m_mirrors = false;  // an odd number of negative scale axes flips the winding
  engine::Color m_color = engine::Color::White();
  engine::BoneWeight m_weight{0, 0, 0, 0, 1, 0, 0, 0};

  std::vector<engine::Vec3> m_positions;
  std::vector<engine::Vec3> m_normals;
  std::vector<engine::Color> m_colors;
  std::vector<engine::BoneWeight> m_weights;
};

}  // namespace artkit
