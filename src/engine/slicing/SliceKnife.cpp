/*
 * Turns the current positions of three nodes into a plane and hands it to the Sliceable on the
 * same node; nothing is cached, so moving a point moves the next cut.
 */
#include "engine/slicing/SliceKnife.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/slicing/Sliceable.h"

namespace engine {

Plane SliceKnife::CurrentPlane() const {
  const Node* a = point0.Get();
  const Node* b = point1.Get();
  const Node* c = point2.Get();
  // Three equal points span no plane, so a missing node gives the same invalid result as points on
  // one line, and callers need only check valid().
  if (!a || !b || !c) return Plane::FromPoints({}, {}, {});
  return Plane::FromPoints(a->transform().position(), b->transform().position(), c->transform().position());
}

bool SliceKnife::Slice() {
  Sliceable* target = node().GetComponent<Sliceable>();
  if (!target) {
    Log::WarningOnce(
        "SliceKnife on '{}': no Sliceable on the same node; add one (or a component "
        "derived from it) to cut this object",
        node().name());
    return false;
  }
  const Plane plane = CurrentPlane();
  if (!plane.valid()) {
    Log::WarningOnce(
        "SliceKnife on '{}': its three points {}; give it three points that are not on "
        "one line",
        node().name(), point0.Get() && point1.Get() && point2.Get() ? "are on one line" : "are not all set");
    return false;
  }
  // Also false while an earlier cut of this target is still pending.
  return target->Slice(plane, 0, {});
}

void SliceKnife::RemapReferences(const ObjectRemap& remap) {
  remap.Apply(point0);
  remap.Apply(point1);
  remap.Apply(point2);
}

}  // namespace engine
