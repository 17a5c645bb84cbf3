#pragma once
// Internal to engine/physics: builds a collider's Bullet shape from its settings and the world
// scale of its node (see ColliderShape in Collider.h).

#include "engine/core/Vector.h"

namespace engine::detail {

struct ColliderRecord;

// Replaces the record's shape and remembers the scale it was built for. False when the collider
// has nothing to collide with (an empty mesh, or one that was logged as broken).
bool BuildColliderShape(ColliderRecord& record, Vec3 worldScale);

}  // namespace engine::detail
