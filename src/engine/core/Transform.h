#pragma once
// Transform: a node's position, rotation and scale, local to its parent, with world queries.
// Units: metres and degrees (Euler angles, see Quaternion.h for their order).
// World values are computed from the parent chain on request; they are exact for uniform scale
// and approximate (like any TRS hierarchy) under non-uniform scale with rotation.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

class Node;

class Transform {
 public:
  explicit Transform(Node& node) : m_node(node) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Node& node() const { return m_node; }
  Transform* parent() const;

  Vec3 localPosition() const { return m_localPosition; }
  Quat localRotation() const { return m_localRotation; }
  Vec3 localScale() const { return m_localScale; }
  void SetLocalPosition(Vec3 p) { m_localPosition = p; }
  void SetLocalRotation(Quat r) { m_localRotation = r.Normalized(); }
  void SetLocalScale(Vec3 s) { m_localScale = s; }
  Vec3 localEulerAngles() const { return m_localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  // World scale as the product of the chain's scales.
  Vec3 lossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

  // Turns so that forward points at the world point.
  void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());
  // Rotates by Euler degrees about local axes.
  void Rotate(Vec3 eulerDegrees);

  // Copies the local values of another transform (used by Instantiate).
  void CopyLocalFrom(const Transform& other);

 private:
  Node& m_node;
  Vec3 m_localPosition{};
  Quat m_localRotation{};
  Vec3 m_localScale = Vec3::One();
};

}  // namespace engine
