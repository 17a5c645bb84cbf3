/*
 * Turns a collider's settings and its node's world scale into a Bullet shape, plus the centre
 * offset that goes with it. The parts are assembled in a local holder that replaces the record's
 * at the end, so a mesh rejected halfway leaves the record without a shape rather than with its
 * old one. Boxes, spheres and capsules have the scale worked into their dimensions, while a mesh
 * gets an unscaled tree inside a scaling wrapper.
 */
#include "engine/physics/internal/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletBridge.h"

namespace engine::detail {
namespace {

constexpr float kMinExtent = 1e-4f;  // metres: Bullet has no use for shapes thinner than this
constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

bool BuildColliderShape(ColliderRecord& r, Vec3 scale) {
  const ColliderShape s = r.component->shape();
  // A mirrored node has negative scale. Dimensions need the magnitudes; the centre offset and the
  // mesh wrapper below take the signed scale.
  const Vec3 a{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  detail::ShapeHolder h;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      btVector3 half(std::max(kMinExtent, s.size.x * a.x * 0.5f), std::max(kMinExtent, s.size.y * a.y * 0.5f),
                     std::max(kMinExtent, s.size.z * a.z * 0.5f));
      auto box = std::make_unique<btBoxShape>(half);
      // Bullet's box margin sits inside the box; thin boxes need a thinner one.
      box->setMargin(
          std::min(btScalar(0.04), half.minAxis() == 0 ? btScalar(0.04) : half[half.minAxis()] * 0.2f));
      h.volume = 8.0f * half.x() * half.y() * half.z();
      h.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 2,
      // 3) becomes 1.5.
      float radius = std::max(kMinExtent, s.radius * std::max({a.x, a.y, a.z}));
      h.shape = std::make_unique<btSphereShape>(radius);
      h.volume = 4.0f / 3.0f * kPi * radius * radius * radius;
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const int d = std::clamp(s.direction, 0, 2);
      const float axial[3] = {a.x, a.y, a.z};
      // The two axes across the capsule: for d = 1 the indices are 2 and 0, so z and x.
      const float radial = std::max(axial[(d + 1) % 3], axial[(d + 2) % 3]);
      float radius = std::max(kMinExtent, s.radius * radial);
      // The height includes both caps, but Bullet wants only the distance between the cap centres:
      // height 2 with radius 0.5 gives 1. A height below the diameter gives 0, which leaves a
      // sphere.
      float cylinder = std::max(0.0f, s.height * axial[d] - 2.0f * radius);
      if (d == 0)
        h.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (d == 1)
        h.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      else
        h.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      h.volume = kPi * radius * radius * cylinder + 4.0f / 3.0f * kPi * radius * radius * radius;
      break;
    }
    case ColliderShape::Kind::Mesh: {
      const std::vector<Vec3>& vertices = *s.vertices;
      const std::vector<int>& triangles = *s.triangles;
      if (triangles.empty() || vertices.empty()) break;
      if (triangles.size() % 3 != 0) {
        Log::Error(
            "{}: the triangle list has {} indices, which is not a multiple of 3; give three vertex indices "
            "per triangle. The mesh collides with nothing until then.",
            NameOf(*r.component), triangles.size());
        break;
      }
      // An index outside the list would send Bullet reading beyond the vertex buffer.
      auto bad = std::find_if(triangles.begin(), triangles.end(),
                              [&](int i) { return i < 0 || static_cast<std::size_t>(i) >= vertices.size(); });
      if (bad != triangles.end()) {
        Log::Error(
            "{}: triangle index {} names no vertex (there are {}); fix the mesh. It collides with nothing "
            "until then.",
            NameOf(*r.component), *bad, vertices.size());
        break;
      }
      // Bullet's tree quantises the vertices into its bounds: one NaN breaks every query near the mesh.
      auto broken = std::find_if(vertices.begin(), vertices.end(), [](Vec3 v) {
        return !(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
      });
      if (broken != vertices.end()) {
        Log::Error("{}: vertex {} is {}, not a point; fix the mesh. It collides with nothing until then.",
                   NameOf(*r.component), broken - vertices.begin(), broken->ToString());
        break;
      }
      h.vertices.reserve(vertices.size() * 3);
      for (const Vec3& v : vertices) h.vertices.insert(h.vertices.end(), {v.x, v.y, v.z});
      h.indices = triangles;
      // This array keeps pointers into h's vectors instead of copying them, so the holder has to
      // own the numbers for as long as the shape lives, and neither vector may grow from here on.
      h.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(h.indices.size() / 3), h.indices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(vertices.size()), h.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      h.unscaledMesh = std::make_unique<btBvhTriangleMeshShape>(h.meshInterface.get(), true);
      // The wrapper refers to the unscaled mesh, which in turn refers to the index array; all
      // three must live together.
      h.shape = std::make_unique<btScaledBvhTriangleMeshShape>(h.unscaledMesh.get(), detail::ToBt(scale));
      break;
    }
  }
  if (h.shape) {
    // The shape points back at its record, so the record must keep its address while the shape is
    // in use.
    h.shape->setUserPointer(&r);
    if (s.kind != ColliderShape::Kind::Mesh)
      h.offset = btTransform(btQuaternion::getIdentity(), detail::ToBt(Scale(s.center, scale)));
  }
  r.shape = std::move(h);
  // Stored even when no shape came out, so the record shows which scale was last tried.
  r.builtScale = scale;
  return r.shape.shape != nullptr;
}

}  // namespace engine::detail
