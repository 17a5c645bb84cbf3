#pragma once
// FollowTarget: keeps its node at offset from targetTransform, every frame. It moves in PostUpdate,
// after every Update has moved the target (the player walks in Update), so the follower never
// trails a frame behind; virtual cameras come later still (their order is higher) and see it placed.
//
// Without a target (never set, or destroyed) the node stays where it is and the log says so once
// for this follower.
//
// Units: metres, world space. Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

namespace engine {
class Node;
}

class FollowTarget : public engine::Component {
  SPINFORGE_COMPONENT(FollowTarget)

 public:
  // Authored.
  engine::Handle<engine::Node> targetTransform;
  engine::Vec3 offset;

  void PostUpdate() override;
  void RemapReferences(const engine::ObjectRemap& remap) override;

 private:
  engine::NotCopied<bool> m_toldMissing;
};
