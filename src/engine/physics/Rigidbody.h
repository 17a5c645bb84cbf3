#pragma once
// Rigidbody: makes a node (and the colliders on it and below it, see Collider.h) a body of the
// physics world.
//
// Dynamic (isKinematic false): the world moves the body under gravity, forces and contacts, and
// writes its position and rotation to the node after each physics step. Setting the node's local
// position or rotation yourself teleports the body there at the next step (the velocity is kept);
// moving a node above it does not carry it along: the body stays and its node is put back.
// Kinematic: the body follows the node (move the node, or call MovePosition/MoveRotation); it
// pushes dynamic bodies out of its way and ignores forces. Its velocity reads as the value last set
// with SetVelocity (zero unless set), which is what it starts with when it turns dynamic: a body
// made dynamic does not fly off with the speed its node was dragged or teleported at.
//
// Units: kilograms, metres, seconds; velocity in metres per second, angular velocity in radians per
// second (world axes), forces in newtons, torques in newton metres. The centre of mass is the
// volume-weighted centre of the body's solid colliders (the node's origin when it has none).
//
// Sleeping: a dynamic body whose speeds, smoothed over a quarter of a second, stay below its sleep
// velocities (by default 0.8 m/s and 1 rad/s) for 2 seconds, with no single step more than twice
// as fast, falls asleep and costs nearly nothing (a limb jammed at a joint limit that twitches once
// in a while still sleeps); a touch by a moving body, a force, a velocity change or a teleport
// wakes it. A kinematic body never counts as sleeping. Round shapes feel a little rolling friction,
// so balls and limbs come to rest on flat ground instead of rolling for ever, and a body turns about
// every axis with at least 0.4 of the inertia it has about its hardest one (a thin limb would
// otherwise spin about its length on the smallest impulse and never fall asleep). Friction between
// any two solid surfaces is 0.6.
//
// Bad values. The settings and the velocities are also set from content files and the console, so
// they are data: a value that is not a finite number (or a speed limit that is not above 0) is
// logged, once per body, setting and value, and the setting keeps its value. Forces, torques and
// moves come from code only: one that is not finite is a programmer error (asserted) and ignored.
// Either way no NaN reaches the simulation, where it would spread to every body it touches.
//
// Threading: main thread only. Values set before the body is enabled are applied when it joins
// the world; velocity reads as the value last set until then.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

enum class ForceMode {
  Force,           // newtons, spread over the next physics step; wakes the body
  Acceleration,    // metres per second squared over the next step, whatever the mass
  Impulse,         // newton seconds, applied at once (velocity += impulse / mass)
  VelocityChange,  // metres per second, applied at once, whatever the mass
};

class Rigidbody final : public Component {
  SPINFORGE_COMPONENT_FULL(Rigidbody, "Engine.Rigidbody")

  ~Rigidbody() override;

  // Kilograms, clamped to [1e-7, 1e9]. Default 1.
  float mass() const { return m_mass; }
  void SetMass(float kilograms);
  // Linear and angular drag, per second, clamped to >= 0: velocity shrinks by the factor
  // exp(-drag × seconds). Defaults 0 and 0.05.
  float drag() const { return m_drag; }
  void SetDrag(float perSecond);
  float angularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float perSecond);
  bool useGravity() const { return m_useGravity; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return m_isKinematic; }
  // Turning dynamic starts from the velocity last set (see above); turning kinematic clears it.
  void SetIsKinematic(bool kinematic);
  // The fastest the solver may push this body out of an overlap, metres per second (> 0), as the
  // speed at which the two overlapping colliders move apart (the lower limit of the two counts).
  // Default 1e32, which means no limit. Lower it while overlapping parts should drift apart gently.
  float maxDepenetrationVelocity() const { return m_maxDepenetrationVelocity; }
  void SetMaxDepenetrationVelocity(float metresPerSecond);
  // Below these speeds (m/s, rad/s; >= 0) for 2 seconds the body falls asleep. Defaults 0.8 and 1.
  float sleepVelocity() const { return m_sleepVelocity; }
  void SetSleepVelocity(float metresPerSecond);
  float sleepAngularVelocity() const { return m_sleepAngularVelocity; }
  void SetSleepAngularVelocity(float radiansPerSecond);
  // The fastest the body may turn, radians per second (> 0; default 7, a little over a turn a
  // second). Each physics step starts by slowing a faster body to it, so a torque impulse or
  // SetAngularVelocity beyond it is cut down at the next step; collisions and joints may still turn
  // it faster within a step. A blow's torque impulse on a light limb would otherwise spin it at
  // hundreds of radians per second, and its joints turn that into a limb flung at 100 m/s. Raise
  // it for wheels and spinning props.
  float maxAngularVelocity() const { return m_maxAngularVelocity; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  Vec3 velocity() const;
  void SetVelocity(Vec3 metresPerSecond);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 radiansPerSecond);

  // Ignored by a kinematic body and by one that is not in the physics world (disabled).
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  // Moves the body's node to a world position or rotation at the next physics step; a kinematic
  // body sweeps there and pushes what is in the way, a dynamic one is placed there.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // The world pose of the body's node as the physics world has it, and its centre of mass.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // The physics world and its parts keep the record, the stored velocity and the pending moves.
  friend class PhysicsWorld;
  friend class BodyRegistry;
  friend class JointSet;
  friend class SceneIntake;
  void SettingsChanged();

  float m_mass = 1.0f;
  float m_drag = 0.0f;
  float m_angularDrag = 0.05f;
  bool m_useGravity = true;
  bool m_isKinematic = false;
  float m_maxDepenetrationVelocity = 1e32f;
  float m_sleepVelocity = 0.8f;
  float m_sleepAngularVelocity = 1.0f;
  float m_maxAngularVelocity = 7.0f;
  Vec3 m_velocity;
  Vec3 m_angularVelocity;
  NotCopied<std::optional<Vec3>> m_movePosition;
  NotCopied<std::optional<Quat>> m_moveRotation;
  NotCopied<detail::BodyRecord*> m_record;
};

}  // namespace engine
