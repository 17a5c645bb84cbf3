/*
 * Start launches a sequence that waits for the end of the frame and then hands the player's node
 * to the virtual camera on this node. Both the camera and the player are checked before a target
 * is written, so a failure there leaves the camera untouched.
 */
#include "game/camera/CameraTargetSetter.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/player/PlayerController.h"

void CameraTargetSetter::Start() {
  StartSequence(SetTargetsAtEndOfFrame());
}

engine::Sequence CameraTargetSetter::SetTargetsAtEndOfFrame() {
  co_await engine::EndOfFrame{};
  SetTargets();
}

void CameraTargetSetter::SetTargets() {
  // earlySet alone still goes on: it moves the camera without changing its follow or lookAt
  // target.
  if (!setFollow && !setLookAt && !earlySet) return;
  auto* camera = node().GetComponent<engine::VirtualCamera>();
  if (!camera) {
    engine::Log::ErrorOnce(
        "CameraTargetSetter on '{}': no VirtualCamera on this node; add one, or remove the setter",
        node().name());
    return;
  }
  PlayerController* player = PlayerController::Instance();
  if (!player) {
    engine::Log::WarningOnce(
        "CameraTargetSetter on '{}': no PlayerController in the scene, so the camera keeps its "
        "authored targets",
        node().name());
    return;
  }
  engine::Node& target = player->node();
  if (setFollow) camera->follow = &target;
  if (setLookAt) camera->lookAt = &target;
  if (!earlySet) return;
  engine::CameraBody* body = camera->body();
  if (!body) {
    engine::Log::WarningOnce(
        "CameraTargetSetter on '{}': earlySet needs a camera body (a Transposer) on this node to know "
        "the follow offset; the camera is not moved",
        node().name());
    return;
  }
  // With snap the body answers its undamped place for the target and moves nothing.
  const engine::Vec3 place = body->ComputePosition(transform().position(), target, 0, true);
  // The place was computed from the player's node directly, so it does not depend on setFollow.
  camera->ForceCameraPosition(place, transform().rotation());
}
