#pragma once
// Registration entry point of the camera and effect components (module "Engine.Rendering"):
// Camera, ParticleSystem and TrailRenderer with their authored fields, and the value types they
// use, for content files and the console. Registers the engine's own types first. Call once at
// start-up, after engine::reflection::RegisterEngineTypes; later calls do nothing.

namespace engine {
void RegisterRenderingTypes();
}
