/*
 * Composes a node's world pose from the top of its parent chain down, and undoes the parent's pose
 * to store a wanted world pose as local values.
 */
#include "engine/physics/NodePose.h"

#include "engine/core/Node.h"

namespace engine {

NodePose WorldPoseOf(const Node& node) {
  // Deep hierarchies are rare; past this depth the recursive accessors take over.
  constexpr int kMaxDepth = 32;
  const Node* chain[kMaxDepth];
  int depth = 0;
  for (const Node* n = &node; n && depth < kMaxDepth; n = n->parent()) chain[depth++] = n;
  NodePose pose;
  const Node* top = chain[depth - 1];
  // A parent above the last stored node means the walk stopped at the depth limit, so the
  // accessors supply the pose so far; a root's local values already are its world values.
  if (top->parent()) {
    const Transform& t = top->transform();
    pose = {t.position(), t.rotation(), t.lossyScale()};
  } else {
    const Transform& t = top->transform();
    pose = {t.localPosition(), t.localRotation(), t.localScale()};
  }
  for (int i = depth - 2; i >= 0; --i) {
    const Transform& t = chain[i]->transform();
    pose.position = pose.position + pose.rotation * Scale(pose.scale, t.localPosition());
    pose.rotation = (pose.rotation * t.localRotation()).Normalized();
    pose.scale = Scale(pose.scale, t.localScale());
  }
  return pose;
}

void SetWorldPose(Node& node, Vec3 position, Quat rotation) {
  Transform& t = node.transform();
  const Node* parent = node.parent();
  if (!parent) {
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    return;
  }
  NodePose p = WorldPoseOf(*parent);
  Quat inverse = p.rotation.Inverse();
  // Undoes translation, rotation and then scale: under an unrotated parent at x = 10 with scale 2,
  // a world x of 14 becomes (14 - 10) / 2 = 2.
  Vec3 v = inverse * (position - p.position);
  // An axis the parent scales to zero has no inverse; its local coordinate becomes 0 rather than
  // infinite or NaN.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  t.SetLocalPosition({safeDiv(v.x, p.scale.x), safeDiv(v.y, p.scale.y), safeDiv(v.z, p.scale.z)});
  t.SetLocalRotation(inverse * rotation);
}

}  // namespace engine
