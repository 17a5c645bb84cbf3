/*
 * Copies the target's world position plus an offset that does not turn with the target, and warns
 * once per loss, since finding a target again clears the flag.
 */
#include "game/camera/FollowTarget.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

void FollowTarget::PostUpdate() {
  engine::Node* target = targetTransform.Get();
  if (!target) {
    if (!*m_toldMissing)
      engine::Log::Warning(
          "FollowTarget on '{}': targetTransform is not set (or was destroyed); the node stays where "
          "it is",
          node().name());
    *m_toldMissing = true;
    return;
  }
  *m_toldMissing = false;
  transform().SetPosition(target->transform().position() + offset);
}

void FollowTarget::RemapReferences(const engine::ObjectRemap& remap) {
  remap.Apply(targetTransform);
}
