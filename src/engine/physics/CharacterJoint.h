#pragma once
// CharacterJoint: a ball-and-socket joint with twist and swing limits, for ragdoll limbs. It ties
// the Rigidbody on its own node (required) to connectedBody, or to a fixed point in the world when
// that is empty.
//
// Frame, in the node's local space: the joint sits at `anchor` (metres); `axis` is the twist axis,
// `swingAxis` the first swing axis, and the second swing axis is perpendicular to both. The rest
// pose is the pose the two bodies have when the joint first connects after being enabled (usually
// the template's pose): limits are measured from it.
// Limits, in degrees: a twist of θ turns this body by θ about `axis` (right-hand rule in the engine's
// rotation maths, as Quat::AngleAxis), allowed in [lowTwistLimit, highTwistLimit] within
// [-180, 180]; swing1Limit and swing2Limit bound the turn about the two swing axes, in [0, 180]
// (below about 2° an axis is locked). Values outside these ranges are clamped.
// enableCollision: whether the two joined bodies collide with each other (default false).
// Damping: the joint slows the relative turning of its two bodies, by the factor exp(-2 × seconds)
// while inside its limits and exp(-20 × seconds) while a limit holds, so a limb resting against a
// stop settles there instead of swinging along the limit.
// Give: a limb that comes to rest held more than 5% past a limit (by the ground, or the body lying
// on it after a violent tumble) is no longer pushed back: the limits widen to the pose it rests in
// until either body moves again (above 1 m/s or 3 rad/s), then return to the values set here.
//
// Every setting may change at any time and takes effect at once, keeping the rest pose; a new
// connectedBody takes the pose at that moment as the new rest pose. A copy (Instantiate) keeps its
// original's rest pose, so a ragdoll copied mid-fall (half of a cut body) keeps its limits where
// they were instead of measuring them from the bent pose it was copied in. Settings are data (content
// files, the console): a value that is not finite is logged, once per joint, setting and value, and
// the setting keeps its value. Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct JointRecord;
}

class CharacterJoint final : public Component {
  SPINFORGE_COMPONENT_FULL(CharacterJoint, "Engine.CharacterJoint")

  ~CharacterJoint() override;

  Handle<Rigidbody> connectedBody() const { return m_connectedBody; }
  void SetConnectedBody(Handle<Rigidbody> body);

  Vec3 anchor() const { return m_anchor; }
  void SetAnchor(Vec3 anchor);
  Vec3 axis() const { return m_axis; }
  void SetAxis(Vec3 axis);
  Vec3 swingAxis() const { return m_swingAxis; }
  void SetSwingAxis(Vec3 axis);

  float lowTwistLimit() const { return m_lowTwistLimit; }
  void SetLowTwistLimit(float degrees);
  float highTwistLimit() const { return m_highTwistLimit; }
  void SetHighTwistLimit(float degrees);
  float swing1Limit() const { return m_swing1Limit; }
  void SetSwing1Limit(float degrees);
  float swing2Limit() const { return m_swing2Limit; }
  void SetSwing2Limit(float degrees);
  bool enableCollision() const { return m_enableCollision; }
  void SetEnableCollision(bool enable);

  // True while the joint holds its bodies together in the physics world.
  bool connected() const;

  void OnEnabled() override;
  void OnDisabled() override;
  void RemapReferences(const ObjectRemap& remap) override;

  // Internal: the rest pose, recorded when the joint first connects after being enabled.
  struct RestFrame {
    bool recorded = false;
    Handle<Rigidbody> partner;  // the connected body it was recorded against
    // This node's pose in the connected body's node frame (in the world if there is none).
    Vec3 positionInConnected;
    Quat rotationInConnected;
  };

 private:
  friend class PhysicsWorld;
  friend class JointSet;  // keeps the record and the rest frame
  void Changed();

  Handle<Rigidbody> m_connectedBody;
  Vec3 m_anchor;
  Vec3 m_axis = Vec3::Right();
  Vec3 m_swingAxis = Vec3::Up();
  float m_lowTwistLimit = -20.0f;
  float m_highTwistLimit = 70.0f;
  float m_swing1Limit = 40.0f;
  float m_swing2Limit = 40.0f;
  bool m_enableCollision = false;
  RestFrame m_rest;
  NotCopied<detail::JointRecord*> m_record;
};

}  // namespace engine
