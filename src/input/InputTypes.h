#pragma once
// Registers the virtual-input package's types (the joystick value and asset, the touch areas and
// the joystick's picture) for content and the console. Called once at start-up, after the data
// bank's types.
namespace ZelvoGames::Internal::VirtualInput {
void RegisterInputTypes();
}
