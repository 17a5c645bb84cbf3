#pragma once
// CameraBrain: on the real camera's node, it makes the highest-priority virtual camera of its
// world live each frame (PostUpdate, after the virtual cameras have run) and gives the node that
// camera's position and rotation, and the Camera on the node its field of view.
//
// When the live virtual camera changes and defaultBlendTime > 0, the camera eases from where it
// was at the switch to the new camera's (moving) state over that many seconds of frame time; a
// switch during a blend starts a new blend from the pose reached. The first camera ever picked,
// and every switch with a blend time of 0, cuts. With no virtual camera enabled the camera stays
// where it is.
//
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/vcam/CameraState.h"

namespace engine {

class VirtualCamera;

class CameraBrain final : public Component {
  SPINFORGE_COMPONENT_FULL(CameraBrain, "Engine.CameraBrain")

 public:
  static constexpr int kExecutionOrder = 1100;  // after every VirtualCamera

  float defaultBlendTime = 0.0f;  // seconds
  bool applyFieldOfView = true;

  VirtualCamera* liveCamera() const { return m_live.Get(); }
  bool isBlending() const { return m_blending; }
  // Picks and applies for seconds of frame time, as PostUpdate does.
  void ManualUpdate(float seconds);

  int ExecutionOrder() const override { return kExecutionOrder; }
  void PostUpdate() override;

 private:
  CameraState CurrentPose() const;
  void Apply(const CameraState& state);

  Handle<VirtualCamera> m_live;
  bool m_hasApplied = false;
  bool m_blending = false;
  float m_blendElapsed = 0.0f;
  float m_blendDuration = 0.0f;
  CameraState m_blendFrom;
};

}  // namespace engine
