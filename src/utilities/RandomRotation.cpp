/*
 * Draws a fresh rotation on every enable, replacing the node's current one rather than adding to
 * it.
 */
#include "utilities/RandomRotation.h"

#include "engine/core/Transform.h"
#include "utilities/VectorExtensions.h"

namespace ZelvoGames::Internal::Utilities {

void RandomRotation::OnEnabled() {
  transform().SetEulerAngles(VectorExtensions::RandomRange(minRandomRotation, maxRandomRotation));
}

}  // namespace ZelvoGames::Internal::Utilities
