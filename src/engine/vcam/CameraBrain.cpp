/*
 * Finds the camera to follow and writes its state to this node, either directly or through an
 * eased blend. ManualUpdate does the choosing and the blend arithmetic, CurrentPose captures where
 * a blend starts, and Apply writes the result. A blend needs an earlier Apply, because only then
 * is the node's pose one that a virtual camera produced.
 */
#include "engine/vcam/CameraBrain.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/rendering/Camera.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

CameraState CameraBrain::CurrentPose() const {
  CameraState s{transform().position(), transform().rotation(), 60.0f};
  if (const Camera* cam = node().GetComponent<Camera>()) s.fieldOfView = cam->fieldOfView();
  return s;
}

void CameraBrain::Apply(const CameraState& state) {
  transform().SetPosition(state.position);
  transform().SetRotation(state.rotation);
  if (applyFieldOfView)
    if (Camera* cam = node().GetComponent<Camera>()) cam->SetFieldOfView(state.fieldOfView);
  m_hasApplied = true;
}

void CameraBrain::ManualUpdate(float seconds) {
  VirtualCamera* best =
      attached() && node().world() ? VirtualCamera::HighestPriority(*node().world()) : nullptr;
  if (!best) {
    // Forgetting the live camera makes its return count as a switch, even if the same one comes
    // back.
    m_live.Reset();
    m_blending = false;
    return;
  }
  if (best != m_live.Get()) {
    m_blending = m_hasApplied && defaultBlendTime > 0;
    if (m_blending) {
      m_blendFrom = CurrentPose();
      m_blendElapsed = 0;
      // The running blend keeps its own duration, so changing defaultBlendTime midway affects the
      // next switch, not this one.
      m_blendDuration = defaultBlendTime;
    }
    m_live = best;
  }
  const CameraState& target = best->state();
  if (!m_blending) {
    Apply(target);
    return;
  }
  m_blendElapsed += std::max(seconds, 0.0f);
  float t = std::min(m_blendElapsed / m_blendDuration, 1.0f);
  // For example, t = 0.25 gives 0.0625 * 2.5, about 0.156.
  float eased = t * t * (3.0f - 2.0f * t);  // starts and ends gently
  Apply({Lerp(m_blendFrom.position, target.position, eased),
         Slerp(m_blendFrom.rotation, target.rotation, eased),
         m_blendFrom.fieldOfView + (target.fieldOfView - m_blendFrom.fieldOfView) * eased});
  if (t >= 1.0f) m_blending = false;
}

void CameraBrain::PostUpdate() {
  ManualUpdate(Time::DeltaTime());
}

}  // namespace engine
