#pragma once
// Registration entry point of the virtual-camera components (module "Engine.Vcam"): VirtualCamera,
// its bodies (Transposer, OrbitalTransposer), MultiChannelNoise and CameraBrain, with their authored
// fields, for content files and the console. Registers the rendering types first. Call once at
// start-up; later calls do nothing.

namespace engine {
void RegisterVcamTypes();
}
