#pragma once
// VirtualCamera: a camera rig that says where the real camera should be. Each frame (PostUpdate,
// after every other component's) it moves its own node: its body (the first enabled CameraBody on
// this node) places it relative to `follow`, and with a `lookAt` target it turns to face it;
// without targets its node's own pose is used. Noise (a MultiChannelNoise on this node) is added
// to the output state() only, so the shake never accumulates in the node.
//
// A CameraBrain on the real camera copies the state of the live virtual camera of its world: the
// enabled one, on an active node, of highest priority; of equal priorities the most recently
// enabled. The first update after it becomes enabled or is forced places the camera without
// damping.
//
// Lifetime: pointers from active()/HighestPriority() are valid until the camera is disabled or
// destroyed. Threading: main thread only.
//
//   vcam.follow = player;  vcam.lookAt = player;
//   vcam.ForceCameraPosition(player.transform().position() + transposer->followOffset, rotation);

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/rendering/ComponentList.h"
#include "engine/vcam/CameraBody.h"
#include "engine/vcam/CameraState.h"

namespace engine {

class MultiChannelNoise;

class VirtualCamera final : public Component {
  SPINFORGE_COMPONENT_FULL(VirtualCamera, "Engine.VirtualCamera")

 public:
  // After ordinary components have moved the targets in their own PostUpdate.
  static constexpr int kExecutionOrder = 1000;

  int priority = 10;
  Handle<Node> follow;
  Handle<Node> lookAt;
  float fieldOfView = 60.0f;  // degrees, vertical

  VirtualCamera() = default;
  VirtualCamera(const VirtualCamera& other);
  ~VirtualCamera() override;

  CameraBody* body() const;
  template <class T>
  T* GetBody() const {
    return dynamic_cast<T*>(body());
  }
  MultiChannelNoise* noise() const;

  // Puts the node at position and rotation now (world space), and the output with it; the next
  // update starts from there. With a lookAt target the rotation holds only until that update.
  void ForceCameraPosition(Vec3 position, Quat rotation);

  // The pose the real camera should take, noise included.
  const CameraState& state() const { return m_state; }
  // Runs the rig for seconds of frame time (PostUpdate passes the scaled frame time).
  void UpdateCameraState(float seconds);

  // Enabled virtual cameras on active nodes of world, in the order they were enabled.
  static const std::vector<VirtualCamera*>& active(const World& world);
  // The one a brain in world makes live; null when none is enabled.
  static VirtualCamera* HighestPriority(const World& world);

  int ExecutionOrder() const override { return kExecutionOrder; }
  void RemapReferences(const ObjectRemap& remap) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void PostUpdate() override;

 private:
  CameraState PoseFromNode() const;

  CameraState m_state;
  bool m_placed = false;  // damping may run: a previous update (or a force) put the camera somewhere
  ComponentList<VirtualCamera>::Entry m_listed;
};

}  // namespace engine
