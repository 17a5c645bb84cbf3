#pragma once
// Registration entry point of the slicing types (module "Engine.Slicing"): Sliceable, SliceKnife
// and LazyActionMarker, for content files and the console. Registers the physics, rendering and
// animation types it builds on first. Call once at start-up, after engine::RegisterAnimationTypes
// and before the game's; later calls do nothing.

namespace engine {
void RegisterSlicingTypes();
}
