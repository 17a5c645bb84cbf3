#pragma once
// Registration entry point of the utilities' types (module "ZelvoGames.Internal.Utilities").
// Call once at start-up after the engine's; later calls do nothing.

namespace ZelvoGames::Internal::Utilities {
void RegisterUtilitiesTypes();
}
