#pragma once
// RandomRotation: each time it is enabled, turns its node to world Euler angles drawn from
// [minRandomRotation, maxRandomRotation] per axis (VectorExtensions::RandomRange).

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::Utilities {

class RandomRotation : public engine::Component {
  SPINFORGE_COMPONENT_FULL(RandomRotation, "ZelvoGames.Internal.Utilities.RandomRotation")

  // Euler angles in degrees (see engine/core/Quaternion.h for their order); authored.
  engine::Vec3 minRandomRotation{};
  engine::Vec3 maxRandomRotation{};

  void OnEnabled() override;
};

}  // namespace ZelvoGames::Internal::Utilities
