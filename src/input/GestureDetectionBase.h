#pragma once
// GestureDetectionBase: the base of the input package's gesture detectors. It keeps the scene's
// main camera (cached at Start) and answers what the primary pointer is over in the 3D scene:
//
//   engine::RaycastHit hit;
//   if (CurrentlyHitting(hit, 1u << 8)) Select(hit.collider);   // layer 8 only
//
// The pointer is engine::Input's primary pointer (mouse button 0, else the first finger; never a
// virtual pointer), in screen pixels. The cast reaches the camera's far clip plane (at most
// Physics::kMaxQueryDistance metres). Without a main camera at Start, or once it is destroyed,
// there is no ray and nothing is hit. The joystick detectors inherit this but do not use it.
//
// Threading: main thread only.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Ray.h"

namespace ZelvoGames::Internal::VirtualInput {

class GestureDetectionBase : public engine::Component {
 public:
  static constexpr std::string_view FullTypeName() {
    return "ZelvoGames.Internal.VirtualInput.GestureDetectionBase";
  }

  void Start() override;

 protected:
  GestureDetectionBase() = default;
  GestureDetectionBase(const GestureDetectionBase&) = default;

  // The ray from the main camera through the primary pointer; none without a camera.
  std::optional<engine::Ray> CameraRay() const;
  // Casts CameraRay() against the physics of the current world, colliders on layerMask's layers
  // only (triggers included). On a hit, hit is the nearest collider and true is returned.
  bool CurrentlyHitting(engine::RaycastHit& hit, std::uint32_t layerMask) const;

  engine::Handle<engine::Camera> _mainCamera;
};

}  // namespace ZelvoGames::Internal::VirtualInput
