#pragma once
// SliceKnife: where a character is cut. Three authored points (nodes, usually bones of the
// character, so the cut follows the pose) define the plane; Slice cuts along it through the
// Sliceable on the same node.
//
//   knife.point0 = hips; knife.point1 = leftHip; knife.point2 = chest;   // a slanted waist cut
//   knife.Slice();     // plane through their positions now; normal = Cross(p1 - p0, p2 - p0)
//
// The halves: the object keeps the side the normal points away from (Sliceable.h). A missing
// point or three points on one line cut nothing and log why, naming the node.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Plane.h"

namespace engine {

class SliceKnife final : public Component {
  SPINFORGE_COMPONENT_FULL(SliceKnife, "Engine.SliceKnife")

 public:
  // Authored.
  Handle<Node> point0;
  Handle<Node> point1;
  Handle<Node> point2;

  // The plane through the three points as they stand now; invalid (Plane::valid false) when a
  // point is missing or they are on one line.
  Plane CurrentPlane() const;
  // Cuts along CurrentPlane with the Sliceable on this node, as Slice(plane, 0, {}). True when the
  // cut was accepted.
  bool Slice();

  void RemapReferences(const ObjectRemap& remap) override;
};

}  // namespace engine
