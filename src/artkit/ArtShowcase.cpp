/*
 * Feeds authored numbers to an animator and moves the node a step each frame. Start stores the
 * position that Update returns to whenever a march ends, so Start has to run before the first
 * Update.
 */
#include "artkit/ArtShowcase.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace artkit {

using engine::Vec3;

void ArtShowcase::Start() {
  m_home = transform().position();
}

void ArtShowcase::Update() {
  const float dt = engine::Time::DeltaTime();
  if (auto* animator = node().GetComponent<engine::Animator>()) {
    static const int kVelocity = engine::Animator::StringToHash("Velocity");
    static const int kSpinning = engine::Animator::StringToHash("Spinning");
    // The enemies' controller has no "Spinning": set only what the controller reads.
    if (animator->HasParameter(kVelocity)) animator->SetFloat(kVelocity, velocity);
    if (animator->HasParameter(kSpinning)) animator->SetBool(kSpinning, spinning);
  }
  engine::Transform& t = transform();
  if (turnSpeed != 0) t.SetRotation(engine::Quat::Euler({0, turnSpeed * dt, 0}) * t.rotation());

  engine::Node* target = marchTarget.Get();
  if (!target) return;
  const Vec3 here = t.position(), goal = target->transform().position();
  Vec3 toGoal{goal.x - here.x, 0, goal.z - here.z};
  const float distance = toGoal.Length();
  // The second test guards the division below when stopDistance is 0 and the node stands on the
  // target.
  if (distance <= std::max(stopDistance, 0.0f) || distance < 1e-4f) {
    t.SetPosition(m_home);
    return;
  }
  const Vec3 direction = toGoal * (1.0f / distance);
  t.LookAt(here + direction);
  // The step is capped by the remaining distance: speed 3 at dt 0.1 moves 0.3, but only 0.2 when
  // 0.2 is left.
  t.SetPosition(here + direction * std::min(std::max(marchSpeed, 0.0f) * dt, distance));
}

}  // namespace artkit
