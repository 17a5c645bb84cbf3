/*
 * Runs one camera rig: UpdateCameraState places the node, turns it, and then builds the output
 * state with any noise on top. m_placed links the calls: enabling clears it so that the next
 * update snaps, and an update or a forced pose sets it so that later ones damp. Enabling also
 * joins the per-world list that HighestPriority searches, and disabling leaves it.
 */
#include "engine/vcam/VirtualCamera.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/vcam/MultiChannelNoise.h"

namespace engine {

// Leaves m_placed and m_listed at their defaults, so a copy snaps on its first update and does not
// take over the source's place in the list.
VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Component(other),
      priority(other.priority),
      follow(other.follow),
      lookAt(other.lookAt),
      fieldOfView(other.fieldOfView),
      m_state(other.m_state) {}

VirtualCamera::~VirtualCamera() = default;

CameraBody* VirtualCamera::body() const {
  for (CameraBody* b : node().GetComponents<CameraBody>())
    if (b->enabled()) return b;
  return nullptr;
}

MultiChannelNoise* VirtualCamera::noise() const {
  return node().GetComponent<MultiChannelNoise>();
}

void VirtualCamera::ForceCameraPosition(Vec3 position, Quat rotation) {
  transform().SetPosition(position);
  transform().SetRotation(rotation);
  m_state.position = position;
  m_state.rotation = rotation.Normalized();
  m_state.fieldOfView = fieldOfView;
  // Makes the next update damp from the forced pose instead of snapping to the wanted one.
  m_placed = true;
}

CameraState VirtualCamera::PoseFromNode() const {
  return {transform().position(), transform().rotation(), fieldOfView};
}

void VirtualCamera::UpdateCameraState(float seconds) {
  bool snap = !m_placed;
  Vec3 position = transform().position();
  if (Node* target = follow.Get())
    if (CameraBody* b = body()) {
      position = b->ComputePosition(position, *target, seconds, snap);
      transform().SetPosition(position);
    }
  Quat rotation = transform().rotation();
  if (Node* target = lookAt.Get()) {
    // Measured from the position just computed, so the camera faces the target from where it now
    // stands.
    Vec3 dir = target->transform().position() - position;
    // On top of the target there is no direction to face: keep the last one.
    if (dir.SqrLength() > 1e-10f) {
      rotation = Quat::LookRotation(dir, Vec3::Up());
      transform().SetRotation(rotation);
    }
  }
  m_state = {position, rotation, fieldOfView};
  if (MultiChannelNoise* n = noise(); n && n->enabled()) {
    n->Advance(seconds);
    // The offset is in the camera's own axes, so the rotation turns it into world space before it
    // is added.
    m_state.position = position + rotation * n->PositionOffset();
    m_state.rotation = (rotation * n->RotationOffset()).Normalized();
  }
  m_placed = true;
}

const std::vector<VirtualCamera*>& VirtualCamera::active(const World& world) {
  return ComponentList<VirtualCamera>::In(world);
}

VirtualCamera* VirtualCamera::HighestPriority(const World& world) {
  // The list is in the order of enabling, so among equal priorities the last one seen is the most
  // recently enabled.
  VirtualCamera* best = nullptr;
  // With priorities 10, 20, 20 the third wins, because >= lets an equal one replace the earlier.
  for (VirtualCamera* v : active(world))
    if (!best || v->priority >= best->priority) best = v;
  return best;
}

void VirtualCamera::RemapReferences(const ObjectRemap& remap) {
  remap.Apply(follow);
  remap.Apply(lookAt);
}

void VirtualCamera::OnEnabled() {
  m_placed = false;
  // Gives state() the node's present pose until the first update runs, not one left from before.
  m_state = PoseFromNode();
  m_listed.Join(*this);
}

void VirtualCamera::OnDisabled() {
  m_listed.Leave();
}

void VirtualCamera::PostUpdate() {
  UpdateCameraState(Time::DeltaTime());
}

}  // namespace engine
