/*
 * Passes object remapping on to action, so its references follow the remap.
 */
#include "utilities/TestButtonTrigger.h"

namespace ZelvoGames::Internal::Utilities {

void TestButtonTrigger::RemapReferences(const engine::ObjectRemap& remap) {
  action.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::Utilities
