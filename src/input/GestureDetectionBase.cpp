/*
 * Turns the primary pointer's screen position into a ray from a cached camera and casts it into
 * the physics world for derived detectors.
 */
#include "input/GestureDetectionBase.h"

#include "engine/core/Node.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"

namespace ZelvoGames::Internal::VirtualInput {

// A derived class that overrides Start must call this one, or _mainCamera stays empty and nothing
// is hit.
void GestureDetectionBase::Start() {
  engine::World* world = node().world();
  _mainCamera = world ? engine::Camera::main(*world) : engine::Camera::main();
}

std::optional<engine::Ray> GestureDetectionBase::CameraRay() const {
  const engine::Camera* camera = _mainCamera.Get();
  if (!camera) return std::nullopt;
  engine::Vec2 pointer = engine::Input::Instance().primaryPosition();
  return camera->ScreenPointToRay({pointer.x, pointer.y, 0});
}

bool GestureDetectionBase::CurrentlyHitting(engine::RaycastHit& hit, std::uint32_t layerMask) const {
  std::optional<engine::Ray> ray = CameraRay();
  if (!ray) return false;
  // CameraRay returned a ray, so _mainCamera is known to be alive here.
  auto found = engine::Physics::Raycast(ray->origin, ray->direction, _mainCamera->farClipPlane(), layerMask);
  // On a miss the caller's hit is left unchanged.
  if (!found) return false;
  hit = *found;
  return true;
}

}  // namespace ZelvoGames::Internal::VirtualInput
