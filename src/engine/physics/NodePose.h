#pragma once
// Internal to engine/physics: a node's world pose computed in one walk up its parents (the
// Transform accessors walk the chain once per call), and the way back.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

class Node;

struct NodePose {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();  // lossy world scale, the product of the chain's scales
};

// The same values as Transform::position(), rotation() and lossyScale().
NodePose WorldPoseOf(const Node& node);
// Sets the node's local position and rotation so that its world pose is (position, rotation);
// scale is left alone.
void SetWorldPose(Node& node, Vec3 position, Quat rotation);

}  // namespace engine
