#pragma once
// Registration entry point of the physics components (module "Engine.Physics"): the colliders,
// Rigidbody, CharacterJoint and Ragdoll with their authored fields, for content files and the
// console. Registers the engine's own types first. Call once at start-up, after
// engine::reflection::RegisterEngineTypes and before the game's; later calls do nothing.

namespace engine {
void RegisterPhysicsTypes();
}
