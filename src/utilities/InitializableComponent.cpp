/*
 * Supplies the empty default, so derived components override Initialize only when needed.
 */
#include "utilities/InitializableComponent.h"

namespace ZelvoGames::Internal::Utilities {

void InitializableComponent::Initialize() {}

}  // namespace ZelvoGames::Internal::Utilities
