#pragma once
// Registration entry point of the animation types (module "Engine.Animation"): the Animator with
// its controller records, clips and keys, and the SkinnedMeshRenderer with its mesh records, for
// content files and the console. Registers the engine's own types first. Call once at start-up,
// after engine::reflection::RegisterEngineTypes and before the game's; later calls do nothing.

namespace engine {
void RegisterAnimationTypes();
}
